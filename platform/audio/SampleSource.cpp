/*
 * Opens audio through libsndfile, either from a path or from bytes in memory, and hands out its
 * frames as interleaved stereo floats. Both ways end in Adopt, which refuses a handle without
 * channels or rate, or with a negative frame count. For memory, a MemoryFile answers libsndfile's
 * virtual I/O calls. The source owns it, but it reads the caller's bytes in place, so they must
 * outlive the source. readStereo decodes into raw_ in chunks and mixes each chunk to stereo.
 */
#include "platform/audio/SampleSource.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "platform/Paths.h"
#include "platform/audio/StereoMix.h"

namespace platform {

namespace {

// Decoding scratch of at most this many samples, whatever the channel count.
constexpr size_t kRawSamples = 1 << 16;

}  // namespace

// The bytes libsndfile reads through its virtual file calls, and where it is in them.
struct SampleSource::MemoryFile {
  const unsigned char* data;
  sf_count_t size;
  sf_count_t position = 0;

  static MemoryFile& Of(void* user) { return *static_cast<MemoryFile*>(user); }

  static sf_count_t Length(void* user) { return Of(user).size; }

  // Any target from 0 to size, inclusive, is allowed. With size 100 and position 40, a SEEK_CUR of
  // -50 gives -1 and leaves the position unchanged.
  static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    MemoryFile& file = Of(user);
    const sf_count_t base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? file.size : 0;
    if (offset < -base || offset > file.size - base) return -1;
    file.position = base + offset;
    return file.position;
  }

  // Reads only what remains, so at the end it returns 0.
  static sf_count_t Read(void* buffer, sf_count_t count, void* user) {
    MemoryFile& file = Of(user);
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, file.size - file.position);
    std::memcpy(buffer, file.data + file.position, static_cast<size_t>(n));
    file.position += n;
    return n;
  }

  static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

  static sf_count_t Tell(void* user) { return Of(user).position; }
};

// A null name, or a failed open, gives null.
SampleSourcePtr SampleSource::Open(const char* filename) {
  if (!filename) return nullptr;
  SF_INFO info{};
  // Content names its files with either separator and in any letter case.
  SNDFILE* file = sf_open(ResolvePath(filename).c_str(), SFM_READ, &info);
  return Adopt(file, info.channels, info.samplerate, info.frames, nullptr);
}

// One static call table serves every memory source; each gets its own MemoryFile as the user
// pointer. If opening fails, Adopt returns null and the MemoryFile is freed.
SampleSourcePtr SampleSource::OpenMemory(const void* data, size_t size) {
  if (!data) return nullptr;
  static SF_VIRTUAL_IO calls = {MemoryFile::Length, MemoryFile::Seek, MemoryFile::Read, MemoryFile::Write,
                                MemoryFile::Tell};
  auto memory = std::make_unique<MemoryFile>(MemoryFile{static_cast<const unsigned char*>(data),
                                                        static_cast<sf_count_t>(size)});
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&calls, SFM_READ, &info, memory.get());
  return Adopt(file, info.channels, info.samplerate, info.frames, std::move(memory));
}

// Closes a handle it refuses, so that handle is not leaked.
SampleSourcePtr SampleSource::Adopt(sf_private_tag* file, int channels, int sampleRate, int64_t frames,
                                    std::unique_ptr<MemoryFile> memory) {
  if (!file) return nullptr;
  if (channels < 1 || sampleRate < 1 || frames < 0) {
    sf_close(file);
    return nullptr;
  }
  return SampleSourcePtr(new SampleSource(file, channels, sampleRate, frames, std::move(memory)));
}

SampleSource::SampleSource(sf_private_tag* file, int channels, int sampleRate, int64_t frames,
                           std::unique_ptr<MemoryFile> memory)
    : memory_(std::move(memory)), file_(file), channels_(channels), sampleRate_(sampleRate), frames_(frames) {}

// Members are destroyed after this body, so memory_ still exists while sf_close runs.
SampleSource::~SampleSource() { sf_close(file_); }

void SampleSource::getFormat(int& channelCount, int& sampleRate) const {
  channelCount = channels_;
  sampleRate = sampleRate_;
}

int64_t SampleSource::getLength() const { return frames_; }

// A chunk is kRawSamples / channels frames; 6 channels give 10922 frames, 65532 samples. A short
// read means the file ended, so the loop stops there. It returns the frames written, and stereo
// needs room for 2 * frames floats.
size_t SampleSource::readStereo(float* stereo, size_t frames) {
  const size_t chunk = std::max<size_t>(1, kRawSamples / static_cast<size_t>(channels_));
  raw_.resize(chunk * static_cast<size_t>(channels_));
  size_t done = 0;
  while (done < frames) {
    const size_t want = std::min(chunk, frames - done);
    const sf_count_t got = sf_readf_float(file_, raw_.data(), static_cast<sf_count_t>(want));
    if (got <= 0) break;
    MixToStereo(raw_.data(), channels_, static_cast<size_t>(got), stereo + 2 * done);
    done += static_cast<size_t>(got);
    if (static_cast<size_t>(got) < want) break;
  }
  return done;
}

void SampleSource::reset() { seek(0); }

int64_t SampleSource::seek(int64_t frame) {
  sf_seek(file_, frame, SEEK_SET);
  return frame;
}

}  // namespace platform
