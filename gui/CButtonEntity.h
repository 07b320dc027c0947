// A GUI control drawn with one of three sprites (up, over, down) and carrying a caption text as a
// child. It reports presses, releases and the mouse entering and leaving to its listener (usually
// its screen), can call named Lua functions when the mouse enters or leaves, runs its action on a
// click, and hit-tests against the alpha of its sprite. It registers itself with the entity
// manager when it is made.
#pragma once

#include <memory>
#include <string>

#include "gui/CButtonListener.h"
#include "gui/CGUIControl.h"

class velaSprite;

namespace OrrinFramework {
class CTextEntity;
}

namespace Tamberin {

class CButtonEntity : public OrrinFramework::CGUIControl {
 public:
  // Sprites by catalog name; an empty name leaves that sprite unset. The listener is not owned.
  CButtonEntity(const std::string& up, const std::string& over, const std::string& down, const std::string& name,
                CButtonListener* listener);
  // Copies of the sprites.
  CButtonEntity(const velaSprite* up, const velaSprite* over, const velaSprite* down, const std::string& name,
                CButtonListener* listener);
  ~CButtonEntity() override;

  // Skipped while hidden when DisableIfHidden is set.
  void Update(float dt) override;
  // Nothing without all three sprites; the down sprite (grey when disabled) while pressed or
  // disabled, the over sprite scaled by the mouse-over scale while over, else the up sprite.
  void Render() override;
  // Leaves the over state before pausing, so a paused button shows the up sprite.
  void Stop() override;
  // Goes over again when the mouse is on the button.
  void Go() override;
  // The listener hears of the release before the action runs.
  void OnLeftMouseButton(bool down) override;
  // The listener hears every call; the enter and leave functions only changes.
  void OnMouseOver(bool over) override;
  // The sprite's pixel under the point has alpha, or the rectangle as the flags say.
  bool HitTest(float x, float y) override;

  // A name that names no sprite resource, or a null sprite, empties the sprite with a Warning.
  void SetSpriteUp(const std::string& name);
  void SetSpriteOver(const std::string& name);
  void SetSpriteDown(const std::string& name);
  void SetSpriteUp(const velaSprite* sprite);
  void SetSpriteOver(const velaSprite* sprite);
  void SetSpriteDown(const velaSprite* sprite);
  velaSprite* GetSpriteUp() const { return spriteUp_.get(); }
  velaSprite* GetSpriteOver() const { return spriteOver_.get(); }
  velaSprite* GetSpriteDown() const { return spriteDown_.get(); }
  // The held copies: a script's reference to a sprite watches its copy, which a setter replaces.
  const std::shared_ptr<velaSprite>& SharedSpriteUp() const { return spriteUp_; }
  const std::shared_ptr<velaSprite>& SharedSpriteOver() const { return spriteOver_; }
  const std::shared_ptr<velaSprite>& SharedSpriteDown() const { return spriteDown_; }

  void SetTitle(const std::string& title);
  const std::string& GetTitle() const;
  // Its font must be set for the title to show.
  OrrinFramework::CTextEntity* GetCaption() const { return caption_.get(); }
  void SetMouseOverScale(float scale) { mouseOverScale_ = scale; }
  void SetPressed(bool pressed) { pressed_ = pressed; }
  bool IsMouseOver() const { return over_; }
  void UseRectAndTextureTestpoint(bool use) { useRectAndTexture_ = use; }
  void UseRectTestpointOnly(bool use) { useRectOnly_ = use; }
  void DisableIfHidden(bool disable) { disableIfHidden_ = disable; }
  void SetEventHandlerOnEnter(const std::string& name) { enterHandler_ = name; }
  void SetEventHandlerOnLeave(const std::string& name) { leaveHandler_ = name; }

 private:
  using SpritePointer = std::shared_ptr<velaSprite>;

  CButtonEntity(const std::string& name, CButtonListener* listener);
  // The last steps of construction: the caption on the button, the button with the manager.
  void Join();
  // A copy, or empty with a Warning naming the setter (and the resource name, when there is one).
  void SetSprite(SpritePointer& slot, const velaSprite* sprite, const char* operation,
                 const std::string& resourceName = {});
  void SetSpriteByName(SpritePointer& slot, const std::string& name, const char* operation);
  // Null once a listener that is an entity has been deleted.
  CButtonListener* Listener() const;

  CButtonListener* listener_;
  std::weak_ptr<const void> listenerLife_;
  bool listenerWatched_ = false;
  std::unique_ptr<OrrinFramework::CTextEntity> caption_;
  SpritePointer spriteUp_;
  SpritePointer spriteOver_;
  SpritePointer spriteDown_;
  velaSprite* currentSprite_ = nullptr;
  float mouseOverScale_ = 1.0f;
  bool over_ = false;
  bool pressed_ = false;
  bool disableIfHidden_ = false;
  bool useRectAndTexture_ = false;
  bool useRectOnly_ = false;
  std::string enterHandler_;
  std::string leaveHandler_;
};

// Both register the button with the entity manager.
CButtonEntity* CreateButton(const std::string& up, const std::string& over, const std::string& down,
                            const std::string& name, CButtonListener* listener);
CButtonEntity* CreateButtonFromSprites(const velaSprite* up, const velaSprite* over, const velaSprite* down,
                                       const std::string& name, CButtonListener* listener);

}  // namespace Tamberin
