// The one list of the classes' Lua binding functions, in the order they run at the first entry
// into Lua. The order matters: a global name declared by two binding functions ends up bound to
// the later one ("Timer": the class, then the game's function; "Console": the class, until the
// console object takes the name).
//
// The list lives here, in the program that links every layer, so that no layer names the binding
// functions of one above it. To add a class: define its binding function (declared below, global
// namespace) in the class's Lua glue file beside it, then fill its slot in LuaBinderOrder.cpp with
// its address.
#pragma once

#include <cstddef>

namespace Tamberin {

struct SLuaBinder {
  const char* name;
  void (*bind)();  // null while the class is not built
};

inline constexpr std::size_t kLuaBinderCount = 49;

// Every slot, pending ones included, in order.
const SLuaBinder* LuaBinderOrder();

// Queues the filled slots, in order, through RegisterLuaBinder; the program runs it once, at its
// start, before its first entry into Lua.
void QueueLuaBinders();

}  // namespace Tamberin

void BindTimer();
void BindAnimationClasses();
void BindCRenderClipper();
void BindCEntity();
void BindCSpriteExEntity();
void BindCCompositionElement();
void BindCCompositionSequence();
void BindCMouseHolder();
void BindCCreditsEntity();
void BindCAnimationEffector();
void BindCAutoRegisterAnimationEffector();
void BindCFramesEffector();
void BindCAnimExEntity();
void BindCGUIControl();
void BindCSlider();
void BindCCheckBox();
void BindCProgressBar();
void BindCTextField();
void BindCTextEntity();
void BindCButtonEntity();
void BindCScreenEntity();
void BindCScreenEx();
void BindConsole();
void BindCMovieScreen();
void BindCLogoScreen();
void BindCScreenController();
void BindCLoadScreen();
void BindCPlayersScreen();
void BindSPlayer();
void BindCGameScreen();
void BindCScriptedGameScreen();
void BindCLevelScreen();
void BindCPanel();
void BindCTask();
void BindCGameState();
void BindComicScreen();
void BindCPlayField();
void BindCGameObjectBase();
void BindCGameObject();
void BindCSoundEntity();
void BindCMusicEntity();
void BindCNotificationCenter();
void BindRectAndVector();
void BindVectorString();
void BindCGameManager();
void BindCResourcePreloadManager();
void BindDesktopHelpers();
void BindCMovieEntity();
void BindCParticleSystemEntity();
