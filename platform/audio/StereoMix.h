// Turns frames of any channel count into stereo: mono goes to both sides; beyond two channels,
// the first two are left and right and every further one is spread evenly over both, scaled so
// that full-scale input on every channel cannot clip.
#pragma once

#include <cstddef>

namespace platform {

void MixToStereo(const float* in, int channels, size_t frames, float* stereo);

}  // namespace platform
