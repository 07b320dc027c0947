/*
 * Keeps a single mouse-holder entity, made on first use. Each Update copies the mouse position
 * into it, and moves made elsewhere are pushed back out to the system cursor and the engine.
 * follow_ keeps Update's own move from being pushed back.
 */
#include "scene/CMouseHolder.h"

#include "Tamberin/Core/App/CEngine.h"
#include "engine/Interface/velaEngineRef.h"
#include "scene/EntityManager.h"

namespace Tamberin {

namespace {

CMouseHolder* g_instance = nullptr;

}  // namespace

CMouseHolder* CMouseHolder::Instance() {
  if (!g_instance) {
    g_instance = new CMouseHolder();
    if (OrrinFramework::EntityManager* manager = g_instance->GetManager()) manager->Add(g_instance);
  }
  return g_instance;
}

CMouseHolder::CMouseHolder() { SetVisible(false); }

// The manager deletes the holder at shutdown; the next Instance must not hand out freed memory.
CMouseHolder::~CMouseHolder() {
  // Only the current instance clears the pointer, so deleting another holder leaves it in place.
  if (g_instance == this) g_instance = nullptr;
}

void CMouseHolder::Update(float) {
  follow_ = false;
  float x = 0.0f, y = 0.0f;
  velaEngineRef()->Input_ReadMouse(&x, &y);
  SetXY(x, y);
  // Set again so that moves made by others after this reach the cursor.
  follow_ = true;
}

void CMouseHolder::OnPositionChanged() {
  if (!follow_) return;
  velaEngineRef vela;
  if (vela->System_HasFocus()) vela->Input_MoveMouse(GetX(), GetY());
  if (OrrinFramework::CEngine* engine = GetEngine()) engine->SetMousePosition(GetX(), GetY());
}

}  // namespace Tamberin
