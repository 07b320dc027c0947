/*
 * Implements the sprite button. A private constructor sets name, position, depth and the caption
 * child; the public ones copy the three sprites, and then Join attaches the caption and adds the
 * button to the entity manager. Render picks and tints a sprite from pressed_, enabled and over_
 * each frame. HitTest uses the sprite pixels, the rectangle or both, as two flags say. Mouse
 * events reach the listener through Listener(), which drops a deleted entity listener, and reach
 * optional script functions.
 */
#include "gui/CButtonEntity.h"

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "engine/Resources/velaResourceCatalog.h"
#include "engine/Drawing/velaSprite.h"
#include "gui/CTextEntity.h"
#include "scene/CSpriteEntity.h"
#include "scene/EntityFunctions.h"
#include "scene/EntityManager.h"

namespace Tamberin {

namespace {

// Only the low 24 bits are used: Render joins them with the alpha of the sprite's own colour.
constexpr uint32_t kEnabledTint = 0x00FFFFFF;
constexpr uint32_t kDisabledTint = 0x00A5A5A5;

// The caption sits at the button's centre one depth higher; as a control its empty rectangle
// would win the mouse at that very pixel, so it never claims a point.
class CCaption final : public OrrinFramework::CTextEntity {
 public:
  CCaption() : CTextEntity("") {}
  bool HitTest(float, float) override { return false; }
};

}  // namespace

CButtonEntity::CButtonEntity(const std::string& name, CButtonListener* listener)
    : listener_(listener), caption_(std::make_unique<CCaption>()) {
  // A part of the button: a script that is handed it cannot give it to another owner.
  caption_->GetLifeline().SetOwner(this);
  // A screen listening to the button may be deleted first; its lifeline tells.
  if (const auto* entity = dynamic_cast<const OrrinFramework::CEntity*>(listener)) {
    listenerLife_ = entity->GetLifeline().Watch();
    // Needed because a default weak_ptr also reads expired: without the flag a listener that is
    // not an entity would be dropped.
    listenerWatched_ = true;
  }
  SetName(name);
  SetXY(0.0f, 0.0f);
  SetZ(1.0f);
}

CButtonEntity::CButtonEntity(const std::string& up, const std::string& over, const std::string& down,
                             const std::string& name, CButtonListener* listener)
    : CButtonEntity(name, listener) {
  // Empty names skip the setter and so give no Warning, unlike a null sprite in the other
  // constructor.
  if (!up.empty()) SetSpriteUp(up);
  if (!over.empty()) SetSpriteOver(over);
  if (!down.empty()) SetSpriteDown(down);
  // Runs after the sprites are set, so the manager receives a complete button.
  Join();
}

CButtonEntity::CButtonEntity(const velaSprite* up, const velaSprite* over, const velaSprite* down,
                             const std::string& name, CButtonListener* listener)
    : CButtonEntity(name, listener) {
  SetSpriteUp(up);
  SetSpriteOver(over);
  SetSpriteDown(down);
  Join();
}

void CButtonEntity::Join() {
  caption_->AttachTo(this);
  caption_->SetXY(0.0f, 0.0f);
  caption_->SetZ(1.0f);
  // Without a manager the button stays unregistered, and nothing reports it.
  if (OrrinFramework::EntityManager* manager = GetManager()) manager->Add(this);
}

CButtonEntity::~CButtonEntity() { caption_->SetVisible(false); }

void CButtonEntity::Update(float dt) {
  // With the flag set, a hidden button skips the base Update entirely.
  if (disableIfHidden_ && !IsVisible()) return;
  CGUIControl::Update(dt);
}

void CButtonEntity::Render() {
  if (!spriteUp_ || !spriteOver_ || !spriteDown_) return;
  float factor = 1.0f;
  if (pressed_ || !IsEnabled()) {
    currentSprite_ = spriteDown_.get();
  } else if (over_) {
    currentSprite_ = spriteOver_.get();
    factor = mouseOverScale_;
  } else {
    currentSprite_ = spriteUp_.get();
  }
  // E.g. a saved colour of 0x80FFFFFF on a disabled button draws as 0x80A5A5A5; vertex 0's colour
  // is then written back with SetVertexColor.
  const uint32_t saved = currentSprite_->GetColor(0);
  const uint32_t tint = IsEnabled() ? kEnabledTint : kDisabledTint;
  OrrinFramework::DrawTinted(*this, *currentSprite_, (saved & 0xFF000000u) | tint, factor);
  currentSprite_->SetVertexColor(saved);
}

void CButtonEntity::Stop() {
  // Runs before the base Stop; OnMouseOver does nothing while IsPaused is true.
  OnMouseOver(false);
  CEntity::Stop();
}

void CButtonEntity::Go() {
  // The base Go runs first; OnMouseOver below returns early while IsPaused is true.
  CEntity::Go();
  if (OrrinFramework::CEngine* engine = GetEngine()) {
    float x = 0.0f, y = 0.0f;
    engine->GetVela()->Input_ReadMouse(&x, &y);
    if (HitTest(x, y)) OnMouseOver(true);
  }
  // A press held before the stop is dropped.
  pressed_ = false;
}

void CButtonEntity::OnLeftMouseButton(bool down) {
  if (IsPaused()) return;
  pressed_ = down;
  CButtonListener* listener = Listener();
  // A press only informs the listener; the base handler, and with it the action, runs on release.
  if (down) {
    if (listener) listener->OnButtonDown(GetName());
    return;
  }
  if (listener) listener->OnButtonUp(GetName());
  CGUIControl::OnLeftMouseButton(false);
}

void CButtonEntity::OnMouseOver(bool over) {
  if (IsPaused()) return;
  if (over != over_) {
    const std::string& handler = over ? enterHandler_ : leaveHandler_;
    // The stored name is passed to the script manager; an empty name calls nothing.
    if (!handler.empty()) CScriptManager::Instance()->CallFunction(handler);
  }
  over_ = over;
  if (CButtonListener* listener = Listener()) {
    if (over)
      listener->OnButtonMouseEnter(GetName());
    else
      listener->OnButtonMouseLeave(GetName());
  }
  // The caption gets the same state on every call.
  caption_->OnMouseOver(over);
}

bool CButtonEntity::HitTest(float x, float y) {
  // Near-transparent buttons (opacity under 0.001) take no clicks.
  if (!IsVisible() || GetOpacity() < 0.001f) return false;
  // The over sprite is preferred whatever the state; currentSprite_ is null until the first
  // Render, or after its slot was replaced.
  const velaSprite* sprite = spriteOver_ ? spriteOver_.get() : currentSprite_;
  if (sprite && !useRectAndTexture_ && !useRectOnly_) return HitTestSpritePixel(*this, *sprite, velaVector(x, y));
  // Rect-only: the rectangle alone. Rect-and-texture: the rectangle, else the pixel. With no
  // sprite, the rectangle.
  const bool inside = CGUIControl::HitTest(x, y);
  if (!sprite || inside) return inside;
  return !useRectOnly_ && HitTestSpritePixel(*this, *sprite, velaVector(x, y));
}

void CButtonEntity::SetSpriteUp(const std::string& name) { SetSpriteByName(spriteUp_, name, "SetSpriteUp"); }
void CButtonEntity::SetSpriteOver(const std::string& name) { SetSpriteByName(spriteOver_, name, "SetSpriteOver"); }
void CButtonEntity::SetSpriteDown(const std::string& name) { SetSpriteByName(spriteDown_, name, "SetSpriteDown"); }
void CButtonEntity::SetSpriteUp(const velaSprite* sprite) { SetSprite(spriteUp_, sprite, "SetSpriteUp"); }
void CButtonEntity::SetSpriteOver(const velaSprite* sprite) { SetSprite(spriteOver_, sprite, "SetSpriteOver"); }
void CButtonEntity::SetSpriteDown(const velaSprite* sprite) { SetSprite(spriteDown_, sprite, "SetSpriteDown"); }

void CButtonEntity::SetTitle(const std::string& title) { caption_->SetText(title); }
const std::string& CButtonEntity::GetTitle() const { return caption_->GetText(); }

void CButtonEntity::SetSprite(SpritePointer& slot, const velaSprite* sprite, const char* operation,
                              const std::string& resourceName) {
  // The hit test must not keep pointing at the copy about to go.
  if (currentSprite_ == slot.get()) currentSprite_ = nullptr;
  if (sprite) {
    // A new copy each time; script handles watching the old copy see it go when this slot drops
    // it.
    slot = std::make_shared<velaSprite>(*sprite);
    return;
  }
  slot.reset();
  // E.g. SetSpriteUp("btn_up") with no such sprite warns: SetSpriteUp: no sprite "btn_up" for
  // button "ok".
  const std::string which = resourceName.empty() ? "" : " \"" + resourceName + "\"";
  CGameLog::Instance().Warning(std::string(operation) + ": no sprite" + which + " for button \"" + GetName() + "\"");
}

void CButtonEntity::SetSpriteByName(SpritePointer& slot, const std::string& name, const char* operation) {
  OrrinFramework::CEngine* engine = GetEngine();
  velaResourceCatalog* catalog = engine ? engine->GetResourceCatalog() : nullptr;
  // Null unless an engine with a catalog exists, the name passes IsEngineName and a sprite
  // descriptor is found; a null FetchSprite result also ends in the Warning.
  const velaSprite* sprite =
      catalog && Tamberin::IsEngineName(name) && catalog->FindDescriptor(RES_SPRITE, name.c_str())
          ? catalog->FetchSprite(name.c_str())
          : nullptr;
  SetSprite(slot, sprite, operation, name);
}

CButtonListener* CButtonEntity::Listener() const {
  return listenerWatched_ && listenerLife_.expired() ? nullptr : listener_;
}

CButtonEntity* CreateButton(const std::string& up, const std::string& over, const std::string& down,
                            const std::string& name, CButtonListener* listener) {
  // Join in the constructor has already added the button to the manager when there is one.
  return new CButtonEntity(up, over, down, name, listener);
}

CButtonEntity* CreateButtonFromSprites(const velaSprite* up, const velaSprite* over, const velaSprite* down,
                                       const std::string& name, CButtonListener* listener) {
  return new CButtonEntity(up, over, down, name, listener);
}

}  // namespace Tamberin
