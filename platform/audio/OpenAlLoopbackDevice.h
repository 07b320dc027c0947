// A device whose mix is rendered on request instead of played: what a sound card would hear, as
// interleaved stereo floats. Sounds open and play on it exactly as on the default device.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/OpenAlDevice.h"

namespace platform {

class OpenAlLoopbackDevice final : public OpenAlDevice {
 public:
  // How streams are kept fed: by the audio thread every few milliseconds, as on a real output, or
  // only by the refill passes the caller runs (WaitForRefill, RenderFed, PlayFor), so that what
  // plays depends on the caller's steps alone.
  enum class Refill { Timed, OnRequest };

  // Null when OpenAL cannot render stereo floats at that rate.
  static std::shared_ptr<OpenAlLoopbackDevice> Open(int sampleRate, Refill refill = Refill::Timed);

  // Mixes the next `frames` frames, as a card pulling them would.
  std::vector<float> Render(size_t frames);
  // The same in steps small enough that streams never run dry, each after a refill pass, so what
  // is heard depends on the code, not on the scheduler.
  std::vector<float> RenderFed(size_t frames);
  // Plays on, fed, for that long of the caller's clock; nobody hears the mix. Frames are counted
  // over all calls, so steps that add up to a second play exactly a second's frames.
  void PlayFor(uint32_t milliseconds);

 private:
  friend class OpenAlDevice;
  using OpenAlDevice::OpenAlDevice;

  // Renders fed steps, appending them to `heard` when it is not null.
  void Feed(size_t frames, std::vector<float>* heard);

  int rate_ = 0;
  uint64_t playedMilliseconds_ = 0;
  uint64_t playedFrames_ = 0;
};

}  // namespace platform
