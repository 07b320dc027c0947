// OpenAL with the OpenAL Soft extension entry points declared (loopback rendering, per-thread
// contexts, direct channels).
#pragma once

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace platform {

// Stereo float frames as OpenAL takes them.
constexpr ALenum kStereoFloatFormat = AL_FORMAT_STEREO_FLOAT32;

}  // namespace platform
