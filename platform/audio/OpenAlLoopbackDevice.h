// A device whose mix is rendered on request instead of played: what a sound card would hear, as
// interleaved stereo floats. Sounds open and play on it exactly as on the default device.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/OpenAlDevice.h"

namespace platform {

class OpenAlLoopbackDevice final : public OpenAlDevice {
 public:
  // Null when OpenAL cannot render stereo floats at that rate.
  static std::shared_ptr<OpenAlLoopbackDevice> Open(int sampleRate);

  // Mixes the next `frames` frames, as a card pulling them would.
  std::vector<float> Render(size_t frames);

 private:
  friend class OpenAlDevice;
  using OpenAlDevice::OpenAlDevice;
};

}  // namespace platform
