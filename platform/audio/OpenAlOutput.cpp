#include "platform/audio/OpenAlOutput.h"

#include <algorithm>
#include <cmath>

namespace platform {

OpenAlOutput::OpenAlOutput(std::shared_ptr<OpenAlDevice> device) : device_(std::move(device)) {
  OpenAlDevice::Lock lock(*device_);
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return;
  source_ = source;
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
}

OpenAlOutput::~OpenAlOutput() {
  if (!source_) return;
  OpenAlDevice::Lock lock(*device_);
  alDeleteSources(1, &source_);
}

bool OpenAlOutput::isPlaying() {
  OpenAlDevice::Lock lock(*device_);
  return SourceState() == AL_PLAYING;
}

void OpenAlOutput::stop() {
  OpenAlDevice::Lock lock(*device_);
  if (SourceState() == AL_PLAYING) alSourcePause(source_);
}

void OpenAlOutput::setVolume(float volume) {
  OpenAlDevice::Lock lock(*device_);
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyGain();
}

void OpenAlOutput::SetPan(float pan) {
  // Each channel is placed at an angle instead of straight on its output: the far side's channel
  // swings across to the near side. At the centre both stand where the front speakers are, which
  // on a stereo output is exactly the left and right outputs again.
  const float front = static_cast<float>(M_PI / 6);
  OpenAlDevice::Lock lock(*device_);
  pan_ = std::clamp(pan, -1.0f, 1.0f);
  const ALfloat angles[2] = {pan_ > 0.0f ? front - 2.0f * front * pan_ : front,
                             pan_ < 0.0f ? -front - 2.0f * front * pan_ : -front};
  alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_FALSE);
  alSourcefv(source_, AL_STEREO_ANGLES, angles);
  ApplyGain();
}

void OpenAlOutput::SetPitch(float ratio) {
  OpenAlDevice::Lock lock(*device_);
  if (ratio > 0.0f) alSourcef(source_, AL_PITCH, ratio);
}

bool OpenAlOutput::Busy() {
  OpenAlDevice::Lock lock(*device_);
  const ALint state = SourceState();
  return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlOutput::ApplyGain() {
  // A channel swung across adds to the other side's: the gain comes down by as much, so a sound
  // whose channels are alike keeps its level on the near side.
  alSourcef(source_, AL_GAIN, volume_ / (1.0f + std::fabs(pan_)));
}

ALint OpenAlOutput::SourceState() const {
  ALint state = AL_INITIAL;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace platform
