// A device that opens fake sounds: each as long as its source, recording whether it was streamed.
// It keeps every sound it opened, in order, for the test to look at.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/fake/FakeOutputStream.h"

namespace platform {

class FakeAudioDevice final : public AudioDevice {
 public:
  OutputStreamPtr openSound(const SampleSourcePtr& source, bool streaming) override;

  const std::vector<std::shared_ptr<FakeOutputStream>>& Opened() const { return opened_; }

 private:
  std::vector<std::shared_ptr<FakeOutputStream>> opened_;
};

}  // namespace platform
