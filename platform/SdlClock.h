// Clock over SDL's millisecond ticks. Ticks and delays need no SDL subsystem; the timer subsystem
// would only start a callback thread that nothing uses.
#pragma once

#include "platform/Clock.h"

namespace platform {

class SdlClock final : public Clock {
 public:
  uint32_t Milliseconds() override;
  void Sleep(uint32_t ms) override;
  void Spin() override;
};

}  // namespace platform
