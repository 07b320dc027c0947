/*
 * Every state-changing call is logged as text before it takes effect; Advance moves the position
 * only while playing, wrapping a repeating sound and otherwise stopping and rewinding at the end.
 */
#include "platform/fake/FakeOutputStream.h"

#include <cstdio>

namespace platform {

void FakeOutputStream::play() {
  calls_.push_back("play");
  playing_ = true;
}

void FakeOutputStream::stop() {
  calls_.push_back("stop");
  playing_ = false;
}

void FakeOutputStream::reset() {
  calls_.push_back("reset");
  position_ = 0;
}

void FakeOutputStream::setRepeat(bool repeat) {
  calls_.push_back(repeat ? "setRepeat(1)" : "setRepeat(0)");
  repeat_ = repeat;
}

void FakeOutputStream::setVolume(float volume) {
  char text[48];
  std::snprintf(text, sizeof text, "setVolume(%g)", static_cast<double>(volume));
  calls_.push_back(text);
  volume_ = volume;
}

void FakeOutputStream::Advance(int frames) {
  if (!playing_) return;
  position_ += frames;
  if (position_ < length_) return;
  if (repeat_ && length_ > 0) {
    // Length 100 at 90, Advance(25) reaches 115 and wraps to 15.
    position_ %= length_;
  } else {
    FinishPlaying();
  }
}

void FakeOutputStream::FinishPlaying() {
  // A repeating sound keeps playing where it is.
  if (repeat_) return;
  playing_ = false;
  position_ = 0;
}

}  // namespace platform
