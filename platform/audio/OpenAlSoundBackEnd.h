// The engine's sound back end over OpenAL: samples are buffers shared by the sources of their
// voices, streams are refilled by the device's audio thread. It changes nothing the device's other
// users share, so it sits beside the application's audio on the one default device.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/SoundBackEnd.h"
#include "platform/audio/OpenAlBuffer.h"
#include "platform/audio/OpenAlDevice.h"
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
    uint32_t sample;  // 0 for a stream
  };

  static Group GroupOf(const Voice& voice) { return voice.sample ? Group::Samples : Group::Streams; }
  float& GroupVolume(Group group) { return groupVolume_[group == Group::Samples ? 0 : 1]; }
  uint32_t NewHandle();
  OpenAlVoice* Find(uint32_t voice);
  // The voice that gives its place to a new one: the oldest that is done, else the oldest.
  uint32_t Victim(const Sample& sample);

  DeviceOpener opener_;
  std::shared_ptr<OpenAlDevice> device_;
  std::map<uint32_t, Sample> samples_;
  std::map<uint32_t, Voice> voices_;
  uint32_t nextHandle_ = 1;
  float groupVolume_[2] = {1.0f, 1.0f};  // samples, streams
  bool outputPaused_ = false;
};

}  // namespace platform
