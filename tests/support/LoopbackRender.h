// Hearing what a loopback device mixes, in steps small enough that streams never run dry.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/OpenAlLoopbackDevice.h"

namespace testsupport {

// The device's fed render (see OpenAlLoopbackDevice::RenderFed): stream buffers never run dry
// however slowly the machine runs.
std::vector<float> RenderFed(platform::OpenAlLoopbackDevice& device, size_t frames);

// The root mean square of one channel (0 left, 1 right) over frames [from, to).
float Rms(const std::vector<float>& stereo, int channel, size_t from, size_t to);

}  // namespace testsupport
