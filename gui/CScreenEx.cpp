#include "gui/CScreenEx.h"

#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CAnimExEntity.h"
#include "scene/CAnimation.h"
#include "scene/EntityManager.h"

#include <stdexcept>

namespace Tamberin {

namespace {

// Registers and attaches; the manager ignores an entity it already holds.
void Adopt(CScreenEx& screen, OrrinFramework::CEntity* entity) {
  if (OrrinFramework::EntityManager* manager = screen.GetManager()) manager->Add(entity);
  entity->AttachTo(&screen);
}

}  // namespace

CScreenEx::CScreenEx(const std::string& name) : CScreenEntity(name) {
  // A screen made as Lua closes would outlive its scripts, with no manager left to own it.
  CScriptManager::RefuseWhileClosing("A new screen");
  OrrinFramework::EntityManager* manager = GetManager();
  // Nor one made while the scene goes: a screen whose teardown makes another would keep it going.
  if (manager && manager->IsClearing()) throw std::runtime_error("A new screen is refused: the scene is going");
  if (manager) manager->Add(this);
}

CScreenEx::~CScreenEx() {
  if (!finished_) {
    finished_ = true;
    OnFinish();
    if (delegate_) delegate_->ScreenDidFinish(this);
  }
  if (delegate_) delegate_->ScreenWillBeDestroyed(this);
}

void CScreenEx::Update(float dt) {
  CScreenEntity::Update(dt);
  if (!timer_.IsPaused()) timer_.Update(dt);
}

void CScreenEx::Show() {
  OnShow();
  ScreenShow();
}

void CScreenEx::ScreenDestroy() {
  CScreenEntity::ScreenDestroy();
  Finish();
  StopChildren();
}

void CScreenEx::OnShow() {}
void CScreenEx::OnFinish() {}

void CScreenEx::OnButtonMouseEnter(const std::string& name) {
  CScriptManager::Instance()->CallFunction("ScreenButtonMouseEnter", name);
}

void CScreenEx::OnButtonMouseLeave(const std::string& name) {
  CScriptManager::Instance()->CallFunction("ScreenButtonMouseLeave", name);
}

void CScreenEx::Finish() {
  if (finished_) return;
  finished_ = true;
  OnFinish();
  if (delegate_) delegate_->ScreenDidFinish(this);
}

void CScreenEx::AttachElement(OrrinFramework::CEntity* entity) {
  if (!entity) return;
  // One the manager holds already (joined, waiting to join or kept) is only attached and
  // registered; one another owner holds, or one the manager is deleting, is refused.
  entity->GetLifeline().RefuseOtherOwner("AttachElement", GetManager());
  Adopt(*this, entity);
}

CAnimExEntity* CScreenEx::CreateAnimation(const std::string& textureName) {
  auto* entity = new CAnimExEntity();
  entity->AdoptAnimation(CreateAnimationByTextureName(textureName));
  Adopt(*this, entity);
  return entity;
}

CAnimExEntity* CScreenEx::CreateAnimationByRef(const std::string& animationName) {
  auto* entity = new CAnimExEntity();
  entity->SetAnimRef(animationName);
  if (entity->GetAnimation()) entity->SetAnimationCopy(*entity->GetAnimation());
  Adopt(*this, entity);
  return entity;
}

CScreenEx* CreateScreen() { return new CScreenEx(""); }

}  // namespace Tamberin
