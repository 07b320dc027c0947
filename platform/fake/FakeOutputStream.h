// A sound that only keeps its state and the calls it received, for the tests of what drives
// sounds. It plays until the test says the end has come.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/OutputStream.h"

namespace platform {

class FakeOutputStream final : public OutputStream {
 public:
  FakeOutputStream(int length, bool streaming, int sampleRate = 44100)
      : length_(length), streaming_(streaming), sampleRate_(sampleRate) {}

  void play() override;
  void stop() override;
  bool isPlaying() override { return playing_; }
  void reset() override;
  void setRepeat(bool repeat) override;
  void setVolume(float volume) override;
  int getLength() override { return length_; }
  int getPosition() override { return position_; }
  int getSampleRate() override { return sampleRate_; }

  // What the test makes happen.
  void Advance(int frames);
  // Plays to the last frame; a repeating sound wraps instead.
  void FinishPlaying();

  // What the test looks at: the calls that change state, in order ("play", "stop", "reset",
  // "setRepeat(1)", "setVolume(0.99)").
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  float Volume() const { return volume_; }
  bool Streaming() const { return streaming_; }

 private:
  int length_;
  bool streaming_;
  int sampleRate_;
  bool playing_ = false;
  bool repeat_ = false;
  int position_ = 0;
  float volume_ = 1.0f;
  std::vector<std::string> calls_;
};

}  // namespace platform
