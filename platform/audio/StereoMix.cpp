/*
 * Mixes interleaved frames of any channel count into interleaved stereo, two floats per frame.
 */
#include "platform/audio/StereoMix.h"

#include <algorithm>

namespace platform {

void MixToStereo(const float* in, int channels, size_t frames, float* stereo) {
  if (channels == 1) {
    for (size_t i = 0; i < frames; ++i) stereo[2 * i] = stereo[2 * i + 1] = in[i];
    return;
  }
  if (channels == 2) {
    std::copy(in, in + 2 * frames, stereo);
    return;
  }
  // With 6 channels the scale is 1/(1+0.5*4)=1/3, so every channel at 1.0 gives (1+0.5*4)/3=1.0 on
  // each side.
  const float scale = 1.0f / (1.0f + 0.5f * static_cast<float>(channels - 2));
  for (size_t i = 0; i < frames; ++i) {
    const float* frame = in + i * static_cast<size_t>(channels);
    float shared = 0.0f;
    for (int c = 2; c < channels; ++c) shared += frame[c];
    stereo[2 * i] = (frame[0] + 0.5f * shared) * scale;
    stereo[2 * i + 1] = (frame[1] + 0.5f * shared) * scale;
  }
}

}  // namespace platform
