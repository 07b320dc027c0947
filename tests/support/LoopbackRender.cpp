#include "LoopbackRender.h"

#include <algorithm>
#include <cmath>

namespace testsupport {

std::vector<float> RenderFed(platform::OpenAlLoopbackDevice& device, size_t frames) {
  constexpr size_t kStep = 1024;
  std::vector<float> all;
  while (all.size() < 2 * frames) {
    device.WaitForRefill();
    const std::vector<float> part = device.Render(std::min(kStep, frames - all.size() / 2));
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

float Rms(const std::vector<float>& stereo, int channel, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(stereo[2 * i + channel]) * stereo[2 * i + channel];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

}  // namespace testsupport
