// One input event for the responder chain. Input is polled from the engine by the parts that need
// it, so nothing makes these yet; the type is kept for elements that will answer events.
#pragma once

#include "Tamberin/Core/Script/CRefCounter.h"

struct velaInputRecord;

namespace Tamberin {

class CInputEvent : public CRefCounter {
 public:
  enum EType {
    None = 0,
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMove = 5,
    MouseWheel = 6,
    KeyDown = 7,
    KeyUp = 8,
  };

  // Position, type and wheel movement of an engine event; other buttons give type None.
  void FromEngineEvent(const velaInputRecord& record);

  float x = 0.0f;
  float y = 0.0f;
  int type = None;
  int value = 0;
};

}  // namespace Tamberin
