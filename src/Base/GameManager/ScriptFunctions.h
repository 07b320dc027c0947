// The functions behind the game's global script API that exist only for it: logging, delayed
// script calls on timers, focus, input, geometry, texts and animations. Each raises a C++
// exception for an argument it cannot use; the binding turns that into a Lua error.
#pragma once

#include <string>

#include "engine/Drawing/velaVector.h"

namespace OrrinFramework {
class CAnimationEffector;
class CEntity;
}  // namespace OrrinFramework

namespace Tamberin {

class CAnimation;
class Timer;

// "Lua: " and the value, as an Info entry of the HTML log.
void LogText(const std::string& text);
void LogInt(int value);
void LogFloat(float value);

// Calls the global Lua function of that name (or runs the source text) once the delay has passed
// on the timer: the current screen's when none is given, the game manager's global one for the
// last form.
void DelayScriptFunctionCall(const std::string& function, float delay, Timer* timer);
void DelayScriptDoString(const std::string& source, float delay, Timer* timer);
void DelayGlobalScriptDoString(const std::string& source, float delay);

void SetFocusTo(OrrinFramework::CEntity* screen);
void ReleaseFocus(OrrinFramework::CEntity* screen);

bool InputGetKeyState(int virtualKey);
// The mouse in window coordinates.
velaVector GetMousePos();

// Into [0, 2 pi) by whole turns; an angle that is not finite stays as it is.
void FixAngle(float& angle);

// count + 1 position keys along the cubic curve from start to end; a negative count is refused.
void MakePositionKeysBySpline(OrrinFramework::CAnimationEffector* effector, const velaVector& start,
                              const velaVector& control1, const velaVector& end, const velaVector& control2,
                              int count, float timeScale, float timeOffset);

// A frame animation over the texture looked up by lower-cased name (a missing ".png" tried as
// ".dds"); made without a texture when there is none.
CAnimation* CreateFrameAnimation(const std::string& textureName, float x, float y, float width, float height,
                                 int frames, float fps);

}  // namespace Tamberin
