// The engine's own sound output: samples decoded whole and played by a few voices each, streams
// and tracker modules decoded while they play, each voice's volume, pan and frequency with slides
// towards new ones, and output-wide group volumes, pause and stop. Handles are 32-bit ids, unique
// among samples, voices, streams and modules, 0 = none and never 1 (the engine's answer when there
// is no output); an unknown or stale id finds nothing, so the call does nothing and answers 0,
// false or -1. Volumes run 0 to 1, pans -1 (left) to 1 (right), frequencies are frames
// per second and times seconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class SoundBackEnd {
 public:
  // Voices whose volume is scaled by one output-wide volume.
  enum class Group { Samples, Streams, Music };

  enum class SampleFailure {
    None,
    Undecodable,
    NoMemory,     // the decoded sound would be absurdly long or does not fit the output's memory
    NotFinished,  // the output refused the decoded frames
  };

  virtual ~SoundBackEnd() = default;

  // Opens the default output, asking for `sampleRate`; false when there is none.
  virtual bool Open(int sampleRate) = 0;
  // Frees every sample and stream, then lets the output go.
  virtual void Close() = 0;
  // The open output's name.
  virtual std::string DeviceName() = 0;

  virtual void SetGroupVolume(Group group, float volume) = 0;
  // Pauses every playing voice; a voice told to play meanwhile waits for the output too.
  virtual void PauseOutput() = 0;
  virtual void ResumeOutput() = 0;
  // Stops every voice; the output runs on.
  virtual void StopAll() = 0;
  // Moves the slides on by that much time.
  virtual void Advance(uint32_t milliseconds) = 0;

  // Decodes the bytes whole into a sample played by at most `maxVoices` voices at once; 0 with
  // the reason when it cannot be made.
  virtual uint32_t LoadSample(const void* data, size_t size, int maxVoices, SampleFailure* failure) = 0;
  // Frees the sample and its voices.
  virtual void FreeSample(uint32_t sample) = 0;
  // A new voice of the sample, at its start, at full volume, centred and at the sample's own
  // frequency. When all its voices are playing or paused, the oldest is taken over and its handle
  // goes stale.
  virtual uint32_t SampleVoice(uint32_t sample) = 0;

  // A stream that decodes the bytes as it plays: they stay the caller's and must not change or go
  // until the stream is freed. Its handle is its voice too.
  virtual uint32_t OpenStream(const void* data, size_t size) = 0;
  virtual void FreeStream(uint32_t stream) = 0;

  // A tracker module read from the bytes, which may go once this returns; 0 when they are none.
  // With an output its handle is its voice too; without one it loads all the same and never plays.
  virtual uint32_t LoadModule(const void* data, size_t size) = 0;
  virtual void FreeModule(uint32_t module) = 0;
  // The number of orders; -1 for no module.
  virtual int ModuleOrders(uint32_t module) = 0;
  // To a row of an order, dropping what is queued so it is heard at once; no note rings on from
  // before. A place outside the module is ignored.
  virtual void SetModulePosition(uint32_t module, int order, int row) = 0;
  // The order and row being heard, or where the module starts when nothing is; false for no module
  // or one that has played to its end.
  virtual bool ModulePosition(uint32_t module, int* order, int* row) = 0;
  // 0-100; 50 is the module's own level.
  virtual void SetModuleAmplify(uint32_t module, int amplify) = 0;
  virtual int ModuleAmplify(uint32_t module) = 0;
  // 0-100 each; the getters give what was set (100 at first), -1 outside the module.
  virtual void SetModuleChannelVolume(uint32_t module, int channel, int volume) = 0;
  virtual int ModuleChannelVolume(uint32_t module, int channel) = 0;
  // Heard from the instrument's next note on.
  virtual void SetModuleInstrumentVolume(uint32_t module, int instrument, int volume) = 0;
  virtual int ModuleInstrumentVolume(uint32_t module, int instrument) = 0;

  // Voices: a sample's, a stream or a module.
  virtual void Play(uint32_t voice, bool restart) = 0;
  // Keeps the position.
  virtual void Pause(uint32_t voice) = 0;
  // Back to the start.
  virtual void Stop(uint32_t voice) = 0;
  virtual void SetLoop(uint32_t voice, bool loop) = 0;
  // Each of these ends a slide of that attribute.
  virtual void SetVolume(uint32_t voice, float volume) = 0;
  virtual void SetPan(uint32_t voice, float pan) = 0;
  // Kept within the range the back end can play.
  virtual void SetFrequency(uint32_t voice, int frequency) = 0;
  // The frequency of the voice's sound itself.
  virtual int NativeFrequency(uint32_t voice) = 0;
  virtual bool IsPlaying(uint32_t voice) = 0;
  virtual double Length(uint32_t voice) = 0;
  virtual double Position(uint32_t voice) = 0;
  // Ignored outside the length.
  virtual void SetPosition(uint32_t voice, double seconds) = 0;
  // Moves volume, pan and, when `frequency` is above 0, frequency evenly to the values given over
  // that time, as the slides are advanced.
  virtual void Slide(uint32_t voice, uint32_t milliseconds, float volume, float pan, int frequency) = 0;
  virtual bool IsSliding(uint32_t voice) = 0;
};

}  // namespace platform
