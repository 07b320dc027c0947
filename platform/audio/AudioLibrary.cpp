/*
 * Thin entry points: the default OpenAL device, a sample source from a file, and sounds opened on
 * a device.
 */
#include "platform/audio/AudioLibrary.h"

#include "platform/audio/OpenAlDevice.h"

namespace platform {

// The name is ignored; the default device is always opened.
AudioDevicePtr AdrOpenDevice(const char*) { return OpenAlDevice::OpenDefault(); }

SampleSourcePtr AdrOpenSampleSource(const char* filename) { return SampleSource::Open(filename); }

OutputStreamPtr AdrOpenSound(const AudioDevicePtr& device, const SampleSourcePtr& source, bool streaming) {
  if (!device || !source) return nullptr;
  return device->openSound(source, streaming);
}

}  // namespace platform
