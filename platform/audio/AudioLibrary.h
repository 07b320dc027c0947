// The audio library's entry points: open the output device, open a file as a sample source, open
// a sound of a source on a device. Each gives a counted object or null, and null goes in safely.
#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/audio/OutputStream.h"
#include "platform/audio/SampleSource.h"

namespace platform {

// The default output device. Every open while one is held gives the same device, so all its users
// share one mixer. Null when there is no output; the program goes on without sound. `parameters`
// are back-end options; this back end has none and ignores them.
AudioDevicePtr AdrOpenDevice(const char* parameters = nullptr);

// The file decoded with its format detected; null when it is missing or not decodable.
SampleSourcePtr AdrOpenSampleSource(const char* filename);

// Null when either argument is null or the device cannot open it.
OutputStreamPtr AdrOpenSound(const AudioDevicePtr& device, const SampleSourcePtr& source, bool streaming);

}  // namespace platform
