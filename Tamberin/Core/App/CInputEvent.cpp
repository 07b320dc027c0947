/*
 * Converts an engine input record into an event. Position and wheel are copied as they are for
 * every type, and the record type maps to the event type.
 */
#include "Tamberin/Core/App/CInputEvent.h"

#include "engine/Interface/velaTypes.h"

namespace Tamberin {

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// For example, a button-down with key 2 gives RightMouseDown, while key 3 (neither 1 nor 2) gives
// None.
int ButtonEvent(int button, CInputEvent::EType left, CInputEvent::EType right) {
  if (button == kLeftButton) return left;
  if (button == kRightButton) return right;
  return CInputEvent::None;
}

}  // namespace

void CInputEvent::FromEngineEvent(const velaInputRecord& record) {
  x = record.x;
  y = record.y;
  value = record.wheel;
  switch (record.type) {
    case INPUT_KEYDOWN: type = KeyDown; break;
    case INPUT_KEYUP: type = KeyUp; break;
    case INPUT_MBUTTONDOWN: type = ButtonEvent(record.key, LeftMouseDown, RightMouseDown); break;
    case INPUT_MBUTTONUP: type = ButtonEvent(record.key, LeftMouseUp, RightMouseUp); break;
    case INPUT_MOUSEMOVE: type = MouseMove; break;
    case INPUT_MOUSEWHEEL: type = MouseWheel; break;
    default: type = None; break;
  }
}

}  // namespace Tamberin
