/*
 * Keeps the screen list in step with the entity manager. Making a screen current swaps it for the
 * old one on the active stack. A deleted screen is dropped from the list, and when it was current
 * the screen below it takes over.
 */
#include "gui/CScreenController.h"

#include <algorithm>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CScreenEx.h"
#include "scene/EntityManager.h"

namespace Tamberin {

namespace {

// Null when there is no engine or its manager is not an EntityManager. The steps below then skip
// the active stack.
OrrinFramework::EntityManager* Manager() {
  OrrinFramework::CEngine* engine = OrrinFramework::GetEngine();
  return engine ? dynamic_cast<OrrinFramework::EntityManager*>(engine->GetEntityManager()) : nullptr;
}

}  // namespace

CScreenController::~CScreenController() { ClearScreenDelegates(); }

void CScreenController::SetCurrentScreen(CScreenEx* screen) {
  if (screen == current_) return;
  OrrinFramework::EntityManager* manager = Manager();
  if (current_ && manager) manager->RemoveActiveEntity(current_);
  current_ = screen;
  if (!screen) return;
  // A screen already on top is not pushed again; one deeper down is. So with A,B, making A current
  // gives A,B,A.
  if (screens_.empty() || screens_.back() != screen) screens_.push_back(screen);
  screen->SetDelegate(this);
  if (manager) manager->PushActiveEntity(screen);
}

void CScreenController::ScreenDidFinish(CScreenEx* screen) {
  CScriptManager::Instance()->CallFunction("ScreenDidFinish", screen);
}

void CScreenController::ScreenWillBeDestroyed(CScreenEx* screen) {
  // This removes every copy. With A,B,A and A deleted, only B is left, and it is made current.
  screens_.erase(std::remove(screens_.begin(), screens_.end(), screen), screens_.end());
  if (screen != current_) return;
  if (screens_.empty())
    current_ = nullptr;
  else
    SetCurrentScreen(screens_.back());
}

void CScreenController::ClearScreenDelegates() {
  for (CScreenEx* screen : screens_) screen->SetDelegate(nullptr);
  // Those screens no longer say when they go: keeping them would leave pointers to freed ones.
  screens_.clear();
  current_ = nullptr;
}

}  // namespace Tamberin
