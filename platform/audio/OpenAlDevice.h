// An OpenAL device with its one context, the lock every AL call of its sounds runs under and
// (unless its caller feeds it) the audio thread that refills its streams. The device changes no
// state shared by its users (listener, distance model): each sound carries its own gain, so the
// application's audio and the engine's own sound path can open sounds on the same device side by
// side.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioThread.h"
#include "platform/audio/OpenAl.h"

namespace platform {

class OpenAlStream;

class OpenAlDevice : public AudioDevice, public std::enable_shared_from_this<OpenAlDevice> {
 public:
  // The system's default output, shared while anyone holds it; null without output. The first
  // open asks for `sampleRate` frames per second (0: the output's own rate); later ones share the
  // device at the rate it has.
  static std::shared_ptr<OpenAlDevice> OpenDefault(int sampleRate = 0);
  // From now on, while `device` lives, opening the default output gives it: a test run plays
  // through a device of its own choosing, shared like the real one.
  static void StandInForDefault(const std::shared_ptr<OpenAlDevice>& device);

  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  OutputStreamPtr openSound(const SampleSourcePtr& source, bool streaming) override;

  // The output's name as the system gives it.
  std::string Name() const;

  // Holds the device's lock with its context selected on this thread, so devices never depend on
  // which context is current process-wide.
  class Lock {
   public:
    explicit Lock(OpenAlDevice& device);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    std::lock_guard<std::mutex> guard_;
  };

  // Under a Lock: the streams the audio thread refills.
  void AddStream(OpenAlStream* stream);
  void RemoveStream(OpenAlStream* stream);

  // Runs a refill pass, on the audio thread when the device has one, and returns once it ran.
  void WaitForRefill();

 protected:
  // Takes over `device`; `attributes` (zero-terminated pairs, may be null) go to the context.
  // Made only through Create, which gives null when no context could be made. Without
  // `refillThread` streams refill only in WaitForRefill, on the caller's thread.
  OpenAlDevice(ALCdevice* device, const ALCint* attributes);
  template <class Device>
  static std::shared_ptr<Device> Create(ALCdevice* device, const ALCint* attributes, bool refillThread = true);

  ALCdevice* alcDevice() const { return device_; }

 private:
  void RefillStreams();

  ALCdevice* device_;
  ALCcontext* context_ = nullptr;
  std::mutex mutex_;
  std::vector<OpenAlStream*> streams_;
  std::unique_ptr<AudioThread> thread_;
};

template <class Device>
std::shared_ptr<Device> OpenAlDevice::Create(ALCdevice* device, const ALCint* attributes, bool refillThread) {
  if (!device) return nullptr;
  std::shared_ptr<Device> opened(new Device(device, attributes));
  if (!opened->context_) return nullptr;
  if (refillThread) opened->thread_ = std::make_unique<AudioThread>([raw = opened.get()] { raw->RefillStreams(); });
  return opened;
}

}  // namespace platform
