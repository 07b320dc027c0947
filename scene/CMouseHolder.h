// The one entity that follows the mouse: each frame it takes the mouse position as its own, so
// whatever is attached to it (an object being carried, a tool) moves with the cursor; moving the
// holder moves the system cursor. It never draws itself; its children draw as usual, placed
// through it.
#pragma once

#include "scene/CEntity.h"

namespace Tamberin {

class CMouseHolder : public OrrinFramework::CEntity {
 public:
  // The first call makes the holder and hands it to the entity manager, which deletes it at
  // shutdown; a call after that makes a new one.
  static CMouseHolder* Instance();
  ~CMouseHolder() override;

  // Takes the mouse position without moving the cursor back to it.
  void Update(float dt) override;
  // Moves the system cursor (while the window has the focus) and the engine's mouse position to
  // the holder. The children are not told: they compose their screen position through the holder
  // when they are drawn.
  void OnPositionChanged() override;

 private:
  CMouseHolder();

  // Cleared while Update takes the mouse position, so it is not written back.
  bool follow_ = true;
};

}  // namespace Tamberin
