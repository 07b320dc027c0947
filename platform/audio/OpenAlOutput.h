// What both kinds of OpenAL sound share: one source on the device, set up to play its stereo
// frames straight to the left and right outputs (no 3D placement), its gain, balance, speed and
// state.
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

  // -1 (all left) to 1 (all right); 0 keeps the sound's own stereo image, and at either end both
  // channels are mixed onto that side at half level each.
  void SetPan(float pan);
  // Playback speed over the sound's own rate: 2 plays an octave higher in half the time.
  void SetPitch(float ratio);
  // To a frame within the length: a playing sound goes on playing from there, any other starts
  // there when it next plays.
  virtual void SetPosition(int frame) = 0;
  // Playing or paused.
  bool Busy();

 protected:
  // source() is 0 when the device had no source left.
  explicit OpenAlOutput(std::shared_ptr<OpenAlDevice> device);

  OpenAlDevice& device() const { return *device_; }
  ALuint source() const { return source_; }
  // Under a Lock.
  ALint SourceState() const;

 private:
  void ApplyGain();

  std::shared_ptr<OpenAlDevice> device_;
  ALuint source_ = 0;
  float volume_ = 1.0f;
  float pan_ = 0.0f;
};

}  // namespace platform
