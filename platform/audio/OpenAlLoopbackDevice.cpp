/*
 * Opens an OpenAL Soft loopback device that mixes stereo floats at a chosen rate only when asked.
 * Render pulls raw mix; Feed alternates a refill pass with a render of at most kFedStep frames;
 * PlayFor turns a running millisecond total into frames. With Refill::OnRequest no audio thread is
 * made, so only these passes refill streams.
 */
#include "platform/audio/OpenAlLoopbackDevice.h"

#include <algorithm>

namespace platform {

namespace {

// Far less than the buffers a refill pass leaves queued on any stream last.
constexpr size_t kFedStep = 1024;

}  // namespace

std::shared_ptr<OpenAlLoopbackDevice> OpenAlLoopbackDevice::Open(int sampleRate, Refill refill) {
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!device) return nullptr;
  if (!alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    // Closed here because Create has not yet taken the device over.
    alcCloseDevice(device);
    return nullptr;
  }
  // Exactly the mixed samples: no head-related filtering, no limiter shaping the peaks.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
  auto opened = Create<OpenAlLoopbackDevice>(device, attributes, refill == Refill::Timed);
  if (opened) opened->rate_ = sampleRate;
  return opened;
}

std::vector<float> OpenAlLoopbackDevice::Render(size_t frames) {
  std::vector<float> stereo(2 * frames);
  // No refill pass runs first, so a stream can run dry when no audio thread feeds it.
  alcRenderSamplesSOFT(alcDevice(), stereo.data(), static_cast<ALCsizei>(frames));
  return stereo;
}

std::vector<float> OpenAlLoopbackDevice::RenderFed(size_t frames) {
  std::vector<float> heard;
  heard.reserve(2 * frames);
  Feed(frames, &heard);
  return heard;
}

void OpenAlLoopbackDevice::PlayFor(uint32_t milliseconds) {
  playedMilliseconds_ += milliseconds;
  // From the running total, not per call: at 44100 Hz, three calls of 333 ms give 14685, 29370 and
  // 44055 frames, and one more millisecond gives 44100, a whole second.
  const uint64_t due = playedMilliseconds_ * static_cast<uint64_t>(rate_) / 1000;
  Feed(static_cast<size_t>(due - playedFrames_), nullptr);
  playedFrames_ = due;
}

void OpenAlLoopbackDevice::Feed(size_t frames, std::vector<float>* heard) {
  for (size_t done = 0; done < frames;) {
    // 2500 frames go as 1024, 1024 and 452, each after its own refill pass.
    const size_t step = std::min(kFedStep, frames - done);
    WaitForRefill();
    const std::vector<float> part = Render(step);
    if (heard) heard->insert(heard->end(), part.begin(), part.end());
    done += step;
  }
}

}  // namespace platform
