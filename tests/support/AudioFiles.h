// Audio files made inside the tests with libsndfile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FileBytes.h"

namespace testsupport {

// `frames` frames of a sine `period` frames long, the same on every channel.
std::vector<float> Sine(size_t frames, int channels, int period, float amplitude);

// Writes interleaved samples in a libsndfile format (major type | encoding); false on failure.
bool WriteAudio(const std::string& path, int format, int channels, int rate, const std::vector<float>& samples);

// Writes a short mono FLAC file whose header claims `claimedFrames` frames (below 2^36): the small
// file that asks for an absurd amount of decoded sound. False on failure.
bool WriteFlacClaiming(const std::string& path, uint64_t claimedFrames);

}  // namespace testsupport
