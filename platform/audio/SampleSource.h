// Decoded audio read from a file or from bytes in memory through libsndfile, which detects the
// format (WAV, Ogg Vorbis, FLAC, MP3 and the rest of its list). Tracker modules are not among them
// and fail to open. Whatever the file's channel count, frames come out as interleaved stereo floats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/StreamSource.h"

struct sf_private_tag;

namespace platform {

class SampleSource;
using SampleSourcePtr = std::shared_ptr<SampleSource>;

class SampleSource final : public StreamSource {
 public:
  // Null when the file is missing or is not audio libsndfile can decode.
  static SampleSourcePtr Open(const char* filename);
  // The same over `size` bytes that the caller keeps unchanged while the source lives.
  static SampleSourcePtr OpenMemory(const void* data, size_t size);
  ~SampleSource() override;
  SampleSource(const SampleSource&) = delete;
  SampleSource& operator=(const SampleSource&) = delete;

  // The file's own channel count and frames per second.
  void getFormat(int& channelCount, int& sampleRate) const override;
  // Frames as the file's header gives them.
  int64_t getLength() const override;

  // Decodes up to `frames` frames into `stereo` (2 floats per frame); returns how many were
  // decoded, fewer only at the end of the file or where it cannot be decoded further.
  size_t readStereo(float* stereo, size_t frames) override;
  // Back to the first frame.
  void reset();
  // To frame `frame` (within the length).
  int64_t seek(int64_t frame) override;

 private:
  struct MemoryFile;

  // Takes over `file` (null: nothing opened), which reads from `memory` when that is not null;
  // null when the header's format makes no sense.
  static SampleSourcePtr Adopt(sf_private_tag* file, int channels, int sampleRate, int64_t frames,
                               std::unique_ptr<MemoryFile> memory);
  SampleSource(sf_private_tag* file, int channels, int sampleRate, int64_t frames, std::unique_ptr<MemoryFile> memory);

  std::unique_ptr<MemoryFile> memory_;  // outlives file_, which reads from it
  sf_private_tag* file_;
  int channels_;
  int sampleRate_;
  int64_t frames_;
  std::vector<float> raw_;
};

}  // namespace platform
