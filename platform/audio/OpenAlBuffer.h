// A sound decoded whole into one OpenAL buffer of stereo floats. Any number of sources on its
// device may play it at once; it outlives them by being held by each.
#pragma once

#include <memory>

#include "platform/audio/OpenAl.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/audio/SampleSource.h"

namespace platform {

class OpenAlBuffer {
 public:
  // Why a buffer could not be made.
  enum class Failure {
    None,
    NoMemory,     // absurdly long, or the device had no buffer left
    NotFinished,  // the device refused the decoded frames
  };

  // Decodes `source` from its first frame; null with the reason when the device cannot take it.
  static std::shared_ptr<OpenAlBuffer> Decode(std::shared_ptr<OpenAlDevice> device, SampleSource& source,
                                              Failure* failure = nullptr);
  ~OpenAlBuffer();
  OpenAlBuffer(const OpenAlBuffer&) = delete;
  OpenAlBuffer& operator=(const OpenAlBuffer&) = delete;

  ALuint id() const { return id_; }
  int frames() const { return frames_; }
  // The source's own frames per second.
  int rate() const { return rate_; }

 private:
  explicit OpenAlBuffer(std::shared_ptr<OpenAlDevice> device) : device_(std::move(device)) {}

  std::shared_ptr<OpenAlDevice> device_;
  ALuint id_ = 0;
  int frames_ = 0;
  int rate_ = 0;
};

}  // namespace platform
