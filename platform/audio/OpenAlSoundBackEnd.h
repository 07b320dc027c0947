// The engine's sound back end over OpenAL: samples are buffers shared by the sources of their
// voices, streams and modules are refilled by the device's audio thread. It changes nothing the device's other
// users share, so it sits beside the application's audio on the one default device.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/SoundBackEnd.h"
#include "platform/audio/OpenAlBuffer.h"
#include "platform/audio/ModuleSource.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/audio/OpenAlStream.h"
#include "platform/audio/OpenAlVoice.h"

namespace platform {

class OpenAlSoundBackEnd final : public SoundBackEnd {
 public:
  // Gives the device to play on at that sample rate, or null when there is none.
  using DeviceOpener = std::function<std::shared_ptr<OpenAlDevice>(int sampleRate)>;

  // On the system's default output, shared with everyone else who opens it.
  OpenAlSoundBackEnd();
  explicit OpenAlSoundBackEnd(DeviceOpener opener);
  ~OpenAlSoundBackEnd() override;

  bool Open(int sampleRate) override;
  void Close() override;
  std::string DeviceName() override;

  void SetGroupVolume(Group group, float volume) override;
  void PauseOutput() override;
  void ResumeOutput() override;
  void StopAll() override;
  void Advance(uint32_t milliseconds) override;

  uint32_t LoadSample(const void* data, size_t size, int maxVoices, SampleFailure* failure) override;
  void FreeSample(uint32_t sample) override;
  uint32_t SampleVoice(uint32_t sample) override;

  uint32_t OpenStream(const void* data, size_t size) override;
  void FreeStream(uint32_t stream) override;

  uint32_t LoadModule(const void* data, size_t size) override;
  void FreeModule(uint32_t module) override;
  int ModuleOrders(uint32_t module) override;
  void SetModulePosition(uint32_t module, int order, int row) override;
  bool ModulePosition(uint32_t module, int* order, int* row) override;
  void SetModuleAmplify(uint32_t module, int amplify) override;
  int ModuleAmplify(uint32_t module) override;
  void SetModuleChannelVolume(uint32_t module, int channel, int volume) override;
  int ModuleChannelVolume(uint32_t module, int channel) override;
  void SetModuleInstrumentVolume(uint32_t module, int instrument, int volume) override;
  int ModuleInstrumentVolume(uint32_t module, int instrument) override;

  void Play(uint32_t voice, bool restart) override;
  void Pause(uint32_t voice) override;
  void Stop(uint32_t voice) override;
  void SetLoop(uint32_t voice, bool loop) override;
  void SetVolume(uint32_t voice, float volume) override;
  void SetPan(uint32_t voice, float pan) override;
  void SetFrequency(uint32_t voice, int frequency) override;
  int NativeFrequency(uint32_t voice) override;
  bool IsPlaying(uint32_t voice) override;
  double Length(uint32_t voice) override;
  double Position(uint32_t voice) override;
  void SetPosition(uint32_t voice, double seconds) override;
  void Slide(uint32_t voice, uint32_t milliseconds, float volume, float pan, int frequency) override;
  bool IsSliding(uint32_t voice) override;

 private:
  struct Sample {
    std::shared_ptr<OpenAlBuffer> buffer;
    size_t maxVoices;
    std::vector<uint32_t> voices;  // oldest first
  };
  struct Voice {
    OpenAlVoice voice;
    Group group;
    uint32_t sample;  // 0 for a stream or a module
  };
  struct Module {
    std::shared_ptr<ModuleSource> source;
    std::shared_ptr<OpenAlStream> stream;  // null without an output
  };

  float& GroupVolume(Group group) { return groupVolume_[static_cast<int>(group)]; }
  uint32_t NewHandle();
  OpenAlVoice* Find(uint32_t voice);
  // Runs `use` on the module's source under the device's lock, which the audio thread renders it
  // under; `none` for no module.
  template <class Result, class Use>
  Result OnModule(uint32_t module, Result none, Use use);
  template <class Use>
  void OnModule(uint32_t module, Use use);
  // The voice that gives its place to a new one: the oldest that is done, else the oldest.
  uint32_t Victim(const Sample& sample);

  DeviceOpener opener_;
  std::shared_ptr<OpenAlDevice> device_;
  std::map<uint32_t, Sample> samples_;
  std::map<uint32_t, Voice> voices_;
  std::map<uint32_t, Module> modules_;
  uint32_t nextHandle_ = 2;
  float groupVolume_[3] = {1.0f, 1.0f, 1.0f};  // by Group
  bool outputPaused_ = false;
};

}  // namespace platform
