/*
 * Builds sound fixtures with libsndfile: Sine makes interleaved float samples, WriteAudio writes
 * them in a given format, and WriteFlacClaiming writes a real FLAC file through both, then
 * overwrites the frame count in its header.
 */
#include "AudioFiles.h"

#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

std::vector<float> Sine(size_t frames, int channels, int period, float amplitude) {
  std::vector<float> samples(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    // i % period makes the wave repeat exactly: with period 50, frames 12 and 62 both get
    // amplitude * sin(2π·12/50).
    const float value = amplitude * static_cast<float>(std::sin(2.0 * M_PI * static_cast<double>(i % period) / period));
    for (int c = 0; c < channels; ++c) samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = value;
  }
  return samples;
}

bool WriteAudio(const std::string& path, int format, int channels, int rate, const std::vector<float>& samples) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  // Integer division: samples past the last whole frame are not written.
  const sf_count_t frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
  const bool written = sf_writef_float(file, samples.data(), frames) == frames;
  return sf_close(file) == 0 && written;
}

bool WriteFlacClaiming(const std::string& path, uint64_t claimedFrames) {
  if (!WriteAudio(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100, Sine(4410, 1, 50, 0.5f))) return false;
  std::string bytes = ReadBytes(path);
  // "fLaC", the STREAMINFO block's 4-byte header, 10 bytes of block and frame sizes, then 20 bits
  // of rate, 3 of channels, 5 of sample size and 36 of total frames.
  constexpr size_t kTotalFramesEnd = 4 + 4 + 10 + 8;
  if (bytes.size() < kTotalFramesEnd || bytes.compare(0, 4, "fLaC") != 0) return false;
  // Bytes 22..25 take the low 32 bits, most significant first: 0x123456789 puts 23 45 67 89 there.
  for (int i = 0; i < 4; ++i) bytes[kTotalFramesEnd - 1 - i] = static_cast<char>(claimedFrames >> (8 * i));
  // Byte 21 keeps its high nibble, the end of the sample-size field, and takes bits 32..35 below
  // it: 1 in that example.
  bytes[kTotalFramesEnd - 5] = static_cast<char>((bytes[kTotalFramesEnd - 5] & 0xF0) | ((claimedFrames >> 32) & 0x0F));
  WriteBytes(path, bytes);
  return true;
}

}  // namespace testsupport
