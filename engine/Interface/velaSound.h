// The engine's own sound path over the platform's sound back end: files named instead of given
// are fetched and given back, failures are reported, the no-sound mode answers samples and streams
// with handle 1 (modules load all the same and never play), and everything answers "nothing" while
// sound is not loaded. Volumes run 0-100, pans -100 to 100, and pitches are factors of a voice's own
// frequency. A module's handle is its voice too.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Interface/VELA.h"
#include "engine/Interface/velaLog.h"
#include "platform/SoundBackEnd.h"

class velaSound {
 public:
  // `files` fetches and gives back named files.
  velaSound(velaLog& log, VELA& files) : log_(log), files_(files) {}
  velaSound(const velaSound&) = delete;
  velaSound& operator=(const velaSound&) = delete;

  bool Loaded() const { return backEnd_ != nullptr; }
  // Opens the output at that rate; without one, runs on in no-sound mode.
  void Start(platform::SoundBackEnd& backEnd, int sampleRate);
  // Frees everything, then gives back the streams' fetched files.
  void Stop();
  void ApplyVolumes(int effect, int music, int stream);
  // Moves the voices' slides on.
  void Advance(uint32_t milliseconds);

  velaSample SampleLoad(const void* data, uint32_t size);
  void SampleUnload(velaSample sample);
  velaVoice SamplePlay(velaSample sample);
  velaVoice SamplePlayWithParams(velaSample sample, int volume, int pan, float pitch, bool loop);
  velaModule ModuleLoad(const void* data, uint32_t size);
  void ModuleUnload(velaModule module);
  // Order or row -1 keeps the current one.
  velaVoice ModulePlay(velaModule module, bool loop, int volume, int order, int row);
  void ModuleSetAmplify(velaModule module, int amplify);
  int ModuleGetAmplify(velaModule module);
  int ModuleGetLength(velaModule module);
  void ModuleSetPos(velaModule module, int order, int row);
  bool ModuleGetPos(velaModule module, int* order, int* row);
  void ModuleSetInstrVolume(velaModule module, int instrument, int volume);
  int ModuleGetInstrVolume(velaModule module, int instrument);
  void ModuleSetChannelVolume(velaModule module, int channel, int volume);
  int ModuleGetChannelVolume(velaModule module, int channel);
  velaStream StreamOpen(const void* data, uint32_t size);
  void StreamClose(velaStream stream);
  velaVoice StreamStart(velaStream stream, bool loop, int volume);

  void VoiceSetPan(velaVoice voice, int pan);
  void VoiceSetVolume(velaVoice voice, int volume);
  void VoiceSetPitch(velaVoice voice, float pitch);
  void VoicePause(velaVoice voice);
  void VoiceResume(velaVoice voice);
  void VoiceStop(velaVoice voice);
  void PauseAll();
  void ResumeAll();
  void StopAll();
  bool VoiceIsPlaying(velaVoice voice);
  float VoiceGetLength(velaVoice voice);
  float VoiceGetPos(velaVoice voice);
  void VoiceSetPos(velaVoice voice, float seconds);
  void VoiceSlide(velaVoice voice, float time, int volume, int pan, float pitch);
  bool VoiceIsSliding(velaVoice voice);

 private:
  // A sample or stream of the no-sound mode: never played, never freed.
  static constexpr uint32_t kNoSoundHandle = 1;
  // Voices a sample plays on at once.
  static constexpr int kSampleVoices = 4;

  struct FetchedStream {
    velaStream stream;
    void* buffer;
  };

  // trunc(pitch x the voice's own frequency), 0 when that is no frequency.
  int Frequency(velaVoice voice, float pitch);

  velaLog& log_;
  VELA& files_;
  platform::SoundBackEnd* backEnd_ = nullptr;  // null: not loaded
  bool noSound_ = false;
  std::vector<FetchedStream> streams_;
};
