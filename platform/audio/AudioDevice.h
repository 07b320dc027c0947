// An audio output device: the place sounds are opened on and mixed by.
#pragma once

#include <memory>

#include "platform/audio/OutputStream.h"
#include "platform/audio/SampleSource.h"

namespace platform {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // A streamed sound decodes its source while it plays and takes over the source's read
  // position; a sound that is not streamed decodes it whole now. Null when it cannot be opened.
  virtual OutputStreamPtr openSound(const SampleSourcePtr& source, bool streaming) = 0;
};

using AudioDevicePtr = std::shared_ptr<AudioDevice>;

}  // namespace platform
