// A custom mouse cursor: an animation the application draws at the mouse, and a system cursor
// shown instead in the display mode that uses one.
#pragma once

#include <memory>
#include <string>

#include "platform/Window.h"

class velaAnimation;

namespace Tamberin {

// How the mouse cursor is shown; the application applies a mode when it changes.
enum ECursorDisplayMode {
  CURSOR_HIDDEN = 0,           // no cursor at all
  CURSOR_ANIMATION = 1,        // the custom animation instead of the system cursor
  CURSOR_SYSTEM = 2,           // the system arrow
  CURSOR_CUSTOM_SYSTEM = 3,    // the custom cursor's own system cursor
  CURSOR_ARROW_AND_BADGE = 4,  // the arrow, with the animation small beside it while asked for
};

class CCursor {
 public:
  // The handle starts as the system arrow.
  CCursor();

  // Draws as the mode says: mode 1 the animation at the point, mode 4 (only with the draw flag)
  // smaller and beside the arrow's tip; other modes nothing.
  void Draw(int mode, float x, float y) const;

  bool drawFlag = false;
  // Shared with the resource catalog, which keeps it while the cursor does.
  std::shared_ptr<velaAnimation> animation;
  platform::CursorHandle cursorHandle = nullptr;
  std::string name;
};

}  // namespace Tamberin
