/*
 * Plays a sound decoded whole into an OpenAlBuffer that is attached to the output's one source.
 * Open either decodes a SampleSource or shares a buffer already made, so several sounds can play
 * the same buffer. Each AL call runs under the device Lock, and the destructor detaches the buffer
 * before the base class deletes the source.
 */
#include "platform/audio/OpenAlSound.h"

namespace platform {

OpenAlSound::OpenAlSound(std::shared_ptr<OpenAlDevice> device, std::shared_ptr<OpenAlBuffer> buffer)
    : OpenAlOutput(std::move(device)), buffer_(std::move(buffer)) {}

std::shared_ptr<OpenAlSound> OpenAlSound::Open(std::shared_ptr<OpenAlDevice> device, SampleSource& source) {
  std::shared_ptr<OpenAlBuffer> buffer = OpenAlBuffer::Decode(device, source);
  if (!buffer) return nullptr;
  return Open(std::move(device), std::move(buffer));
}

std::shared_ptr<OpenAlSound> OpenAlSound::Open(std::shared_ptr<OpenAlDevice> device,
                                               std::shared_ptr<OpenAlBuffer> buffer) {
  std::shared_ptr<OpenAlSound> sound(new OpenAlSound(std::move(device), std::move(buffer)));
  // With no source left on the device the sound is dropped; its destructor then makes no AL calls.
  if (!sound->source()) return nullptr;
  OpenAlDevice::Lock lock(sound->device());
  alSourcei(sound->source(), AL_BUFFER, static_cast<ALint>(sound->buffer_->id()));
  return sound;
}

OpenAlSound::~OpenAlSound() {
  if (!source()) return;
  OpenAlDevice::Lock lock(device());
  alSourceStop(source());
  // OpenAL will not delete a buffer still attached to a source, and buffer_ is released before the
  // base class deletes the source.
  alSourcei(source(), AL_BUFFER, 0);
}

void OpenAlSound::play() {
  OpenAlDevice::Lock lock(device());
  // OpenAL restarts a playing source on play, so a playing sound is left as it is.
  if (SourceState() != AL_PLAYING) alSourcePlay(source());
}

void OpenAlSound::reset() {
  OpenAlDevice::Lock lock(device());
  if (SourceState() == AL_PLAYING) {
    // A playing sound goes on from its first frame; any other is rewound to its initial state, so
    // its next play starts at frame 0.
    alSourcei(source(), AL_SAMPLE_OFFSET, 0);
  } else {
    alSourceRewind(source());
  }
}

void OpenAlSound::setRepeat(bool repeat) {
  OpenAlDevice::Lock lock(device());
  alSourcei(source(), AL_LOOPING, repeat ? AL_TRUE : AL_FALSE);
}

int OpenAlSound::getLength() { return buffer_->frames(); }

int OpenAlSound::getSampleRate() { return buffer_->rate(); }

int OpenAlSound::getPosition() {
  OpenAlDevice::Lock lock(device());
  ALint offset = 0;
  // Counted in the buffer's frames, whatever the pitch.
  alGetSourcei(source(), AL_SAMPLE_OFFSET, &offset);
  return offset;
}

void OpenAlSound::SetPosition(int frame) {
  OpenAlDevice::Lock lock(device());
  // A stopped source starts from its first frame unless told otherwise after the rewind.
  const ALint state = SourceState();
  if (state != AL_PLAYING && state != AL_PAUSED) alSourceRewind(source());
  alSourcei(source(), AL_SAMPLE_OFFSET, frame);
}

}  // namespace platform
