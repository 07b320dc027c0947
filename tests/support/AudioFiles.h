// Audio files made inside the tests with libsndfile, in a temporary folder of their own.
#pragma once

#include <string>
#include <vector>

#include "FileBytes.h"

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Path(const std::string& name) const;

 private:
  std::string root_;
};

// `frames` frames of a sine `period` frames long, the same on every channel.
std::vector<float> Sine(size_t frames, int channels, int period, float amplitude);

// Writes interleaved samples in a libsndfile format (major type | encoding); false on failure.
bool WriteAudio(const std::string& path, int format, int channels, int rate, const std::vector<float>& samples);

}  // namespace testsupport
