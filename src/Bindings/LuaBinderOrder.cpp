#include "src/Bindings/LuaBinderOrder.h"

#include "Tamberin/Core/Script/CLuaBinderQueue.h"

namespace Tamberin {

namespace {

// A class that lands replaces its slot's nullptr by the address of its binding function.
// The comments name the Lua classes each one declares.
const SLuaBinder kOrder[] = {
    {"BindTimer", &BindTimer},                        // 1  Timer
    {"BindAnimationClasses", &BindAnimationClasses},  // 2  Animation, CAnimation, spr
    {"BindCRenderClipper", &BindCRenderClipper},      // 3  CRenderClipper
    {"BindCEntity", &BindCEntity},                    // 4  CEntity, CAutoRegisterEntity
    {"BindCSpriteExEntity", &BindCSpriteExEntity},    // 5  Sprite
    {"BindCCompositionElement", &BindCCompositionElement},  // 6  CompositionElement
    {"BindCCompositionSequence", &BindCCompositionSequence},  // 7  CompositionSequence
    {"BindCMouseHolder", &BindCMouseHolder},          // 8  CMouseHolder
    {"BindCCreditsEntity", &BindCCreditsEntity},      // 9  CreditsEntity
    {"BindCAnimationEffector", &BindCAnimationEffector},  // 10 OrrinAnimationEffector, AnimationEffector
    {"BindCAutoRegisterAnimationEffector", &BindCAutoRegisterAnimationEffector},  // 11 AutoRegAnimationEffector
    {"BindCFramesEffector", &BindCFramesEffector},    // 12 FramesEffector
    {"BindCAnimExEntity", &BindCAnimExEntity},        // 13 AnimEntity
    {"BindCGUIControl", &BindCGUIControl},            // 14 RefCounter, GUIControl
    {"BindCSlider", &BindCSlider},                    // 15 Slider
    {"BindCCheckBox", &BindCCheckBox},                // 16 CheckBox
    {"BindCProgressBar", &BindCProgressBar},          // 17 ProgressBar
    {"BindCTextField", &BindCTextField},              // 18 Text
    {"BindCTextEntity", &BindCTextEntity},            // 19 CTextEntity
    {"BindCButtonEntity", &BindCButtonEntity},        // 20 CButtonEntity
    {"BindCScreenEntity", &BindCScreenEntity},        // 21 ScreenEntity
    {"BindCScreenEx", &BindCScreenEx},                // 22 ButtonListener, ListboxListener, CScreenEx
    {"BindConsole", &BindConsole},                    // 23 Console
    {"BindCMovieScreen", &BindCMovieScreen},          // 24 MovieScreen
    {"BindCLogoScreen", &BindCLogoScreen},            // 25 LogoScreen
    {"BindCScreenController", &BindCScreenController}, // 26 ScreentController
    {"BindCLoadScreen", &BindCLoadScreen},            // 27 LoadScreen
    {"BindCPlayersScreen", &BindCPlayersScreen},      // 28 PlayersScreen
    {"BindSPlayer", &BindSPlayer},                    // 29 SPlayer
    {"BindCGameScreen", &BindCGameScreen},            // 30 CGameScreen
    {"BindCScriptedGameScreen", &BindCScriptedGameScreen}, // 31 CScriptedGameScreen
    {"BindCLevelScreen", &BindCLevelScreen},          // 32 CLevelScreen, QuestionListener
    {"BindCPanel", &BindCPanel},                      // 33 CPanel
    {"BindCTask", &BindCTask},                        // 34 CTask
    {"BindCGameState", &BindCGameState},              // 35 CGameState, CGameStateRecord; DEFAULT_TAG_NAME
    {"BindComicScreen", &BindComicScreen},            // 36 ComicScreen
    {"BindCPlayField", &BindCPlayField},              // 37 CPlayField
    {"BindCGameObjectBase", &BindCGameObjectBase},    // 38 CGameObjectBase
    {"BindCGameObject", &BindCGameObject},            // 39 CGameObject
    {"BindCSoundEntity", &BindCSoundEntity},          // 40 SoundEntity
    {"BindCMusicEntity", &BindCMusicEntity},          // 41 MusicEntity
    {"BindCNotificationCenter", &BindCNotificationCenter},  // 42 CNotificationCenter, CNotification,
                                                          //    NotificationCenterImpl; NotificationCenter
    {"BindRectAndVector", &BindRectAndVector},        // 43a Rect, Vector, ahead of the game's classes
    {"BindVectorString", &BindVectorString},          // 43b vector_string, likewise
    {"BindCGameManager", &BindCGameManager},          // 43 ToolInfo ... Engine and the game's
                                                      //    global functions ("Timer" too)
    {"BindCResourcePreloadManager", &BindCResourcePreloadManager},  // 44 CResourcePreloadManager
    {"BindDesktopHelpers", &BindDesktopHelpers},      // 45 SetSystemWallpaper, SetSystemScreenSaver,
                                                      //    SaveResourceIntoMyDocumetsFolder
    {"BindCMovieEntity", &BindCMovieEntity},          // 46 MovieEntity
    {"BindCParticleSystemEntity", &BindCParticleSystemEntity},  // 47 CParticleSystemEntity; until
                                                      //    slot 43 lands, velaParticleSystem
                                                      //    and velaParticleSystemInfo too
};
static_assert(sizeof(kOrder) / sizeof(kOrder[0]) == kLuaBinderCount);

}  // namespace

const SLuaBinder* LuaBinderOrder() { return kOrder; }

void QueueLuaBinders() {
  for (const SLuaBinder& binder : kOrder)
    if (binder.bind) RegisterLuaBinder(binder.bind);
}

}  // namespace Tamberin
