#include "platform/audio/OpenAlBuffer.h"

#include <vector>

namespace platform {

namespace {

constexpr size_t kDecodeFrames = 16384;
// Over six minutes at 44.1 kHz, 128 MiB of stereo floats: no sound held whole is longer, and a
// small, highly compressed file must not make us decode gigabytes.
constexpr size_t kMaxFrames = size_t(1) << 24;

std::vector<float> DecodeWhole(SampleSource& source, bool* tooLong) {
  // The header's claim is refused before anything is allocated; a header that lies is caught below.
  if (source.getLength() > int64_t(kMaxFrames)) {
    *tooLong = true;
    return {};
  }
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

std::shared_ptr<OpenAlBuffer> OpenAlBuffer::Decode(std::shared_ptr<OpenAlDevice> device, SampleSource& source,
                                                   Failure* failure) {
  Failure ignored;
  Failure& why = failure ? *failure : ignored;
  why = Failure::NoMemory;
  bool tooLong = false;
  const std::vector<float> stereo = DecodeWhole(source, &tooLong);
  if (tooLong) return nullptr;
  std::shared_ptr<OpenAlBuffer> buffer(new OpenAlBuffer(std::move(device)));
  int channels = 0;
  source.getFormat(channels, buffer->rate_);
  buffer->frames_ = static_cast<int>(stereo.size() / 2);

  OpenAlDevice::Lock lock(*buffer->device_);
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return nullptr;
  buffer->id_ = id;
  alBufferData(id, kStereoFloatFormat, stereo.data(), static_cast<ALsizei>(stereo.size() * sizeof(float)),
               buffer->rate_);
  if (alGetError() != AL_NO_ERROR) {
    why = Failure::NotFinished;
    return nullptr;
  }
  why = Failure::None;
  return buffer;
}

OpenAlBuffer::~OpenAlBuffer() {
  if (!id_) return;
  OpenAlDevice::Lock lock(*device_);
  alDeleteBuffers(1, &id_);
}

}  // namespace platform
