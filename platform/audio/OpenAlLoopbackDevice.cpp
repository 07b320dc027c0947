#include "platform/audio/OpenAlLoopbackDevice.h"

namespace platform {

std::shared_ptr<OpenAlLoopbackDevice> OpenAlLoopbackDevice::Open(int sampleRate) {
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!device) return nullptr;
  if (!alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    return nullptr;
  }
  // Exactly the mixed samples: no head-related filtering, no limiter shaping the peaks.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
  return Create<OpenAlLoopbackDevice>(device, attributes);
}

std::vector<float> OpenAlLoopbackDevice::Render(size_t frames) {
  std::vector<float> stereo(2 * frames);
  alcRenderSamplesSOFT(alcDevice(), stereo.data(), static_cast<ALCsizei>(frames));
  return stereo;
}

}  // namespace platform
