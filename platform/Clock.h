// The millisecond clock the main loop runs on: unsigned 32-bit milliseconds that wrap, so callers
// keep differences unsigned.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t Milliseconds() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // One step of a busy wait for the next millisecond.
  virtual void Spin() = 0;
};

}  // namespace platform
