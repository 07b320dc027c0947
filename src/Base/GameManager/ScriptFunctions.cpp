/*
 * Implements the script helpers with a shared set of guards. Delayed calls copy the function name
 * or source into a lambda that is added to a timer, labelled with its source position. The timer
 * comes from the caller, the current screen, or the manager's global timer. Focus and input
 * helpers first resolve their entity manager or the engine's VELA and throw when they cannot. The
 * geometry helpers normalise angles or check key counts before handing off to engine code.
 */
#include "src/Base/GameManager/ScriptFunctions.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Core/Timer/Timer.h"
#include "gui/CScreenEx.h"
#include "scene/CAnimation.h"
#include "scene/EntityFunctions.h"
#include "scene/EntityManager.h"
#include "src/Base/GameManager/CGameManager.h"

namespace Tamberin {

namespace {

// Two pi as a float, the length of one turn for FixAngle.
constexpr float kFullTurn = 6.2831855f;
// Past this an angle is too large for single steps of a turn to change it.
constexpr float kSteppedAngleLimit = 1.0e6f;
// More spline keys than this are refused: each costs memory on two channels.
constexpr int kMaxSplineKeys = 1 << 20;

// Builds the file name, the line in parentheses, the function name and a colon, used to label the
// timer entry that a delayed call adds.
std::string Label(int line, const char* function) {
  return std::string(__FILE__) + "(" + std::to_string(line) + ") " + function + ": ";
}

// A null timer falls back to the current screen's timer. With neither, the runtime_error names the
// caller by its Lua name, for example "Timer".
Timer& TimerOrCurrentScreens(Timer* timer, const char* caller) {
  if (timer) return *timer;
  if (CScreenEx* screen = CGameManager::GetInstance()->GetCurrentScreen()) return screen->GetTimer();
  throw std::runtime_error(std::string(caller) + ": no timer given and no screen is current");
}

// Both a null screen and a screen whose manager is null raise invalid_argument with the caller's
// name.
OrrinFramework::EntityManager& ManagerOf(OrrinFramework::CEntity* screen, const char* caller) {
  OrrinFramework::EntityManager* manager = screen ? screen->GetManager() : nullptr;
  if (!manager) throw std::invalid_argument(std::string(caller) + ": no screen");
  return *manager;
}

// Throws runtime_error when no engine is running; otherwise it returns the engine's VELA for the
// input calls.
VELA& Vela() {
  OrrinFramework::CEngine* engine = OrrinFramework::GetEngine();
  if (!engine) throw std::runtime_error("the engine is not running");
  return *engine->GetVela();
}

}  // namespace

void LogText(const std::string& text) { CGameLog::Instance().Info("Lua: " + text); }

void LogInt(int value) {
  std::ostringstream text;
  text << value;
  LogText(text.str());
}

void LogFloat(float value) {
  std::ostringstream text;
  text << value;
  LogText(text.str());
}

// The function name is captured by value so the call can run after the script's string is gone.
// All three delayed forms pass the same trailing arguments (false, 0, -1, false).
void DelayScriptFunctionCall(const std::string& function, float delay, Timer* timer) {
  TimerOrCurrentScreens(timer, "Timer")
      .Add([function] { CScriptManager::Instance()->CallFunction(function); }, delay,
           Label(__LINE__, "DelayScriptFunctionCall"), false, 0.0f, -1.0f, false);
}

void DelayScriptDoString(const std::string& source, float delay, Timer* timer) {
  TimerOrCurrentScreens(timer, "TimerDoString")
      .Add([source] { CScriptManager::Instance()->DoString(source); }, delay, Label(__LINE__, "DelayScriptDoString"),
           false, 0.0f, -1.0f, false);
}

void DelayGlobalScriptDoString(const std::string& source, float delay) {
  CGameManager::GetInstance()->GetGlobalTimer().Add([source] { CScriptManager::Instance()->DoString(source); }, delay,
                                                    Label(__LINE__, "DelayGlobalScriptDoString"), false, 0.0f,
                                                    -1.0f, false);
}

// Pushes the screen onto its own manager's active entities; ReleaseFocus removes it from the same
// manager.
void SetFocusTo(OrrinFramework::CEntity* screen) { ManagerOf(screen, "SetFocusTo").PushActiveEntity(screen); }

void ReleaseFocus(OrrinFramework::CEntity* screen) { ManagerOf(screen, "ReleaseFocus").RemoveActiveEntity(screen); }

bool InputGetKeyState(int virtualKey) { return Vela().Input_GetKeyState(virtualKey); }

velaVector GetMousePos() {
  velaVector position;
  Vela().Input_ReadMouse(&position.x, &position.y);
  return position;
}

// Traced examples: -1 becomes about 5.283, and 7 becomes about 0.717. For -1e-8, the addition
// rounds to exactly 6.2831855f, so the second loop then yields 0. Because fmod keeps the sign, a
// large negative angle leaves fmod negative and takes one more addition.
void FixAngle(float& angle) {
  if (!std::isfinite(angle)) return;
  if (std::fabs(angle) > kSteppedAngleLimit) angle = std::fmod(angle, kFullTurn);
  while (angle < 0.0f) angle += kFullTurn;
  while (angle >= kFullTurn) angle -= kFullTurn;
}

void MakePositionKeysBySpline(OrrinFramework::CAnimationEffector* effector, const velaVector& start,
                              const velaVector& control1, const velaVector& end, const velaVector& control2,
                              int count, float timeScale, float timeOffset) {
  // The checks run in order: effector, then negative count, then the limit. Only after them is the
  // count converted to unsigned, so no negative value wraps. A count of 0 passes and asks
  // SetBezierKeys for zero segments.
  if (!effector) throw std::invalid_argument("MakePositionKeysBySpline: no effector");
  if (count < 0) throw std::invalid_argument("MakePositionKeysBySpline: negative key count " + std::to_string(count));
  if (count > kMaxSplineKeys)
    throw std::invalid_argument("MakePositionKeysBySpline: key count " + std::to_string(count) + " above " +
                                std::to_string(kMaxSplineKeys));
  SetBezierKeys(effector, start, control1, end, control2, unsigned(count), timeScale, timeOffset);
}

CAnimation* CreateFrameAnimation(const std::string& textureName, float x, float y, float width, float height,
                                 int frames, float fps) {
  // The caller owns the returned animation. The constructor takes frames and fps before the
  // rectangle, unlike this function's parameter order. The texture may come back null, in which
  // case the animation is made without one.
  return new CAnimation(CGameManager::GetTexture(textureName), frames, fps, x, y, width, height);
}

}  // namespace Tamberin
