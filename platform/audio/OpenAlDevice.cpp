/*
 * Keeps one default output shared through a weak pointer under a mutex, builds each device's
 * context from the caller's attributes plus raised source limits, and hands each opened source to
 * a whole-buffer sound or a stream. Lock holds the device's mutex with its context selected on the
 * calling thread, and stream registration and refill passes both run under it. The destructor
 * stops the refill thread before the context and device go.
 */
#include "platform/audio/OpenAlDevice.h"

#include <algorithm>

#include "platform/audio/OpenAlSound.h"
#include "platform/audio/OpenAlStream.h"

namespace platform {

namespace {

// Every loaded track holds a source for its whole life, and a game loads many: far above the
// default of 256. OpenAL Soft counts both kinds against one total.
constexpr ALCint kMonoSources = 1024;
constexpr ALCint kStereoSources = 3072;

// The default output while anyone holds it.
struct SharedDefault {
  std::mutex lock;
  std::weak_ptr<OpenAlDevice> device;
};

SharedDefault& Default() {
  static SharedDefault shared;
  return shared;
}

}  // namespace

std::shared_ptr<OpenAlDevice> OpenAlDevice::OpenDefault(int sampleRate) {
  SharedDefault& shared = Default();
  std::lock_guard<std::mutex> lock(shared.lock);
  // While any holder keeps the device alive, every caller gets it and `sampleRate` is ignored;
  // once the last holder drops it, the next call opens a fresh one.
  if (auto device = shared.device.lock()) return device;
  const ALCint rate[] = {ALC_FREQUENCY, sampleRate, 0};
  // With sampleRate 48000 the context is asked for {ALC_FREQUENCY, 48000}; with 0 no attributes
  // are passed. A null from Create is stored too, so the next call tries again.
  auto device = Create<OpenAlDevice>(alcOpenDevice(nullptr), sampleRate > 0 ? rate : nullptr);
  shared.device = device;
  return device;
}

void OpenAlDevice::StandInForDefault(const std::shared_ptr<OpenAlDevice>& device) {
  SharedDefault& shared = Default();
  std::lock_guard<std::mutex> lock(shared.lock);
  shared.device = device;
}

OpenAlDevice::OpenAlDevice(ALCdevice* device, const ALCint* attributes) : device_(device) {
  std::vector<ALCint> all;
  // Copies pairs until a zero key, then appends the source counts and the closing 0:
  // {ALC_FREQUENCY, 48000, 0} becomes seven ints.
  for (const ALCint* a = attributes; a && a[0]; a += 2) all.insert(all.end(), {a[0], a[1]});
  all.insert(all.end(), {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES, kStereoSources, 0});
  context_ = alcCreateContext(device_, all.data());
}

OpenAlDevice::~OpenAlDevice() {
  // Joins the audio thread first; its pass calls RefillStreams through a raw pointer to this
  // device and selects this context.
  thread_.reset();
  if (context_) alcDestroyContext(context_);
  alcCloseDevice(device_);
}

OutputStreamPtr OpenAlDevice::openSound(const SampleSourcePtr& source, bool streaming) {
  if (!source) return nullptr;
  // Valid because Create always puts the device in a shared pointer; each sound then holds the
  // device alive.
  if (streaming) return OpenAlStream::Open(shared_from_this(), source);
  return OpenAlSound::Open(shared_from_this(), *source);
}

std::string OpenAlDevice::Name() const {
  const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

OpenAlDevice::Lock::Lock(OpenAlDevice& device) : guard_(device.mutex_) { alcSetThreadContext(device.context_); }

OpenAlDevice::Lock::~Lock() { alcSetThreadContext(nullptr); }

void OpenAlDevice::AddStream(OpenAlStream* stream) { streams_.push_back(stream); }

void OpenAlDevice::RemoveStream(OpenAlStream* stream) {
  streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
}

void OpenAlDevice::WaitForRefill() {
  if (thread_)
    thread_->WaitForPass();
  else
    RefillStreams();
}

void OpenAlDevice::RefillStreams() {
  Lock lock(*this);
  // The lock covers the whole pass, so AddStream and RemoveStream, which also run under it, cannot
  // change the list during the loop.
  for (OpenAlStream* stream : streams_) stream->Refill();
}

}  // namespace platform
