// A device that opens fake sounds: each as long as its source, recording whether it was streamed.
#pragma once

#include "platform/audio/AudioDevice.h"

namespace platform {

class FakeAudioDevice final : public AudioDevice {
 public:
  OutputStreamPtr openSound(const SampleSourcePtr& source, bool streaming) override;
};

}  // namespace platform
