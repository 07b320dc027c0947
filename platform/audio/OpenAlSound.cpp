#include "platform/audio/OpenAlSound.h"

#include <climits>
#include <vector>

namespace platform {

namespace {

constexpr size_t kDecodeFrames = 16384;
// One OpenAL buffer holds at most INT_MAX bytes.
constexpr size_t kMaxFrames = INT_MAX / (2 * sizeof(float));

std::vector<float> DecodeWhole(SampleSource& source, bool* tooLong) {
  source.reset();
  std::vector<float> stereo;
  size_t frames = 0;
  for (;;) {
    stereo.resize(2 * (frames + kDecodeFrames));
    const size_t got = source.readStereo(stereo.data() + 2 * frames, kDecodeFrames);
    frames += got;
    if (frames > kMaxFrames) {
      *tooLong = true;
      return {};
    }
    if (got < kDecodeFrames) break;
  }
  stereo.resize(2 * frames);
  return stereo;
}

}  // namespace

OpenAlSound::OpenAlSound(std::shared_ptr<OpenAlDevice> device) : OpenAlOutput(std::move(device)) {}

OutputStreamPtr OpenAlSound::Open(std::shared_ptr<OpenAlDevice> device, SampleSource& source) {
  bool tooLong = false;
  const std::vector<float> stereo = DecodeWhole(source, &tooLong);
  if (tooLong) return nullptr;
  int channels = 0;
  int rate = 0;
  source.getFormat(channels, rate);

  std::shared_ptr<OpenAlSound> sound(new OpenAlSound(std::move(device)));
  if (!sound->source() || !sound->Load(stereo, rate)) return nullptr;
  return sound;
}

bool OpenAlSound::Load(const std::vector<float>& stereo, int rate) {
  OpenAlDevice::Lock lock(device());
  alGetError();
  alGenBuffers(1, &buffer_);
  if (alGetError() != AL_NO_ERROR) {
    buffer_ = 0;
    return false;
  }
  alBufferData(buffer_, kStereoFloatFormat, stereo.data(), static_cast<ALsizei>(stereo.size() * sizeof(float)), rate);
  alSourcei(source(), AL_BUFFER, static_cast<ALint>(buffer_));
  frames_ = static_cast<int>(stereo.size() / 2);
  return alGetError() == AL_NO_ERROR;
}

OpenAlSound::~OpenAlSound() {
  if (!buffer_) return;
  OpenAlDevice::Lock lock(device());
  alSourceStop(source());
  alSourcei(source(), AL_BUFFER, 0);
  alDeleteBuffers(1, &buffer_);
}

void OpenAlSound::play() {
  OpenAlDevice::Lock lock(device());
  if (SourceState() != AL_PLAYING) alSourcePlay(source());
}

void OpenAlSound::reset() {
  OpenAlDevice::Lock lock(device());
  if (SourceState() == AL_PLAYING) {
    alSourcei(source(), AL_SAMPLE_OFFSET, 0);
  } else {
    alSourceRewind(source());
  }
}

void OpenAlSound::setRepeat(bool repeat) {
  OpenAlDevice::Lock lock(device());
  alSourcei(source(), AL_LOOPING, repeat ? AL_TRUE : AL_FALSE);
}

int OpenAlSound::getLength() { return frames_; }

int OpenAlSound::getPosition() {
  OpenAlDevice::Lock lock(device());
  ALint offset = 0;
  alGetSourcei(source(), AL_SAMPLE_OFFSET, &offset);
  return offset;
}

}  // namespace platform
