// Clock over SDL's millisecond ticks.
#pragma once

#include "platform/Clock.h"

namespace platform {

class SdlClock final : public Clock {
 public:
  SdlClock();
  ~SdlClock() override;
  SdlClock(const SdlClock&) = delete;
  SdlClock& operator=(const SdlClock&) = delete;

  uint32_t Milliseconds() override;
  void Sleep(uint32_t ms) override;
  void Spin() override;
};

}  // namespace platform
