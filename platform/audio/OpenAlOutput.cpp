#include "platform/audio/OpenAlOutput.h"

#include <algorithm>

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
  alSourcef(source_, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

ALint OpenAlOutput::SourceState() const {
  ALint state = AL_INITIAL;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace platform
