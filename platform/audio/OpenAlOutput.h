// What both kinds of OpenAL sound share: one source on the device, set up to play its stereo
// frames straight to the left and right outputs (no 3D placement), its gain and its state.
#pragma once

#include <memory>

#include "platform/audio/OpenAl.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/audio/OutputStream.h"

namespace platform {

class OpenAlOutput : public OutputStream {
 public:
  ~OpenAlOutput() override;
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  bool isPlaying() override;
  void stop() override;
  void setVolume(float volume) override;

 protected:
  // source() is 0 when the device had no source left.
  explicit OpenAlOutput(std::shared_ptr<OpenAlDevice> device);

  OpenAlDevice& device() const { return *device_; }
  ALuint source() const { return source_; }
  // Under a Lock.
  ALint SourceState() const;

 private:
  std::shared_ptr<OpenAlDevice> device_;
  ALuint source_ = 0;
};

// Stereo float frames as OpenAL takes them.
constexpr ALenum kStereoFloatFormat = AL_FORMAT_STEREO_FLOAT32;

}  // namespace platform
