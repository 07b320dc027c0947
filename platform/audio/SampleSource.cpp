#include "platform/audio/SampleSource.h"

#include <sndfile.h>

#include <algorithm>

#include "platform/Paths.h"
#include "platform/audio/StereoMix.h"

namespace platform {

namespace {

// Decoding scratch of at most this many samples, whatever the channel count.
constexpr size_t kRawSamples = 1 << 16;

}  // namespace

SampleSourcePtr SampleSource::Open(const char* filename) {
  if (!filename) return nullptr;
  SF_INFO info{};
  // Content names its files with either separator and in any letter case.
  SNDFILE* file = sf_open(ResolvePath(filename).c_str(), SFM_READ, &info);
  if (!file) return nullptr;
  if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
    sf_close(file);
    return nullptr;
  }
  return SampleSourcePtr(new SampleSource(file, info.channels, info.samplerate, info.frames));
}

SampleSource::SampleSource(sf_private_tag* file, int channels, int sampleRate, int64_t frames)
    : file_(file), channels_(channels), sampleRate_(sampleRate), frames_(frames) {}

SampleSource::~SampleSource() { sf_close(file_); }

void SampleSource::getFormat(int& channelCount, int& sampleRate) const {
  channelCount = channels_;
  sampleRate = sampleRate_;
}

int64_t SampleSource::getLength() const { return frames_; }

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

void SampleSource::reset() { sf_seek(file_, 0, SEEK_SET); }

}  // namespace platform
