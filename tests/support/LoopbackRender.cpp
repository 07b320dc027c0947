/*
 * Helpers for audio tests: the fed render passes straight to the device, and Rms measures one
 * channel.
 */
#include "LoopbackRender.h"

#include <cmath>

namespace testsupport {

std::vector<float> RenderFed(platform::OpenAlLoopbackDevice& device, size_t frames) { return device.RenderFed(frames); }

float Rms(const std::vector<float>& stereo, int channel, size_t from, size_t to) {
  double sum = 0.0;
  // Frames are interleaved left then right, so channel c of frame i sits at 2 * i + c.
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(stereo[2 * i + channel]) * stereo[2 * i + channel];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

}  // namespace testsupport
