// One voice of the engine's sound back end: a sample's playback or a stream, with the volume, pan
// and frequency it was given, one slide towards new ones, and the output-wide volume of its group.
// A voice "held" was paused, or told to play, while the whole output was paused.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/OpenAlOutput.h"

namespace platform {

class OpenAlVoice {
 public:
  // Frequencies outside this range are taken as its nearest end.
  static constexpr int kMinFrequency = 100;
  static constexpr int kMaxFrequency = 100000;

  OpenAlVoice(std::shared_ptr<OpenAlOutput> output, int nativeFrequency, float groupVolume);

  void Play(bool restart, bool outputPaused);
  void Pause();
  void Stop();
  void SetLoop(bool loop) { output_->setRepeat(loop); }
  // While the whole output pauses: a playing voice is held, and a held one plays on after.
  void Hold();
  void Release();

  void SetVolume(float volume);
  void SetPan(float pan);
  void SetFrequency(int frequency);
  void SetGroupVolume(float volume);
  int NativeFrequency() const { return nativeFrequency_; }

  void Slide(uint32_t milliseconds, float volume, float pan, int frequency);
  bool IsSliding() const { return volume_.sliding || pan_.sliding || frequency_.sliding; }
  void Advance(uint32_t milliseconds);

  bool IsPlaying() { return output_->isPlaying(); }
  // Playing, paused or held: a sample may not give this voice's place to a new one.
  bool Busy() { return held_ || output_->Busy(); }
  double Length();
  double Position();
  void SetPosition(double seconds);

 private:
  // An attribute's value and, while it slides, where it started and where it goes.
  struct Ramp {
    float value;
    float from = 0.0f;
    float to = 0.0f;
    bool sliding = false;

    explicit Ramp(float start) : value(start) {}
    void Set(float v) {
      value = v;
      sliding = false;
    }
    void Start(float target) {
      from = value;
      to = target;
      sliding = true;
    }
    void Move(float progress) {
      if (!sliding) return;
      value = from + (to - from) * progress;
      sliding = progress < 1.0f;
    }
  };

  void ApplyVolume();
  void ApplyPan();
  void ApplyFrequency();

  std::shared_ptr<OpenAlOutput> output_;
  int nativeFrequency_;
  float groupVolume_;
  bool held_ = false;
  Ramp volume_{1.0f};
  Ramp pan_{0.0f};
  Ramp frequency_;
  uint32_t slideLength_ = 0;
  uint32_t slideDone_ = 0;
};

}  // namespace platform
