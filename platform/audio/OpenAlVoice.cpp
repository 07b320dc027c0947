/*
 * Keeps a voice's volume, pan and frequency as Ramps and pushes their current values to its
 * output: volume times its group's volume, pan as it is, and frequency as a pitch ratio to the
 * native frequency. Slide starts the ramps, and Advance moves them by elapsed milliseconds. held_
 * marks a voice that the output-wide pause stopped, or kept from starting, so that Release plays
 * only those.
 */
#include "platform/audio/OpenAlVoice.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// For example, 50 becomes 100 and 200000 becomes 100000.
float ClampFrequency(int frequency) {
  return static_cast<float>(std::clamp(frequency, OpenAlVoice::kMinFrequency, OpenAlVoice::kMaxFrequency));
}

}  // namespace

OpenAlVoice::OpenAlVoice(std::shared_ptr<OpenAlOutput> output, int nativeFrequency, float groupVolume)
    : output_(std::move(output)),
      nativeFrequency_(nativeFrequency),
      groupVolume_(groupVolume),
      frequency_(static_cast<float>(nativeFrequency)) {
  ApplyVolume();
  ApplyPan();
}

// Restart rewinds even when the play is only held.
void OpenAlVoice::Play(bool restart, bool outputPaused) {
  if (restart) output_->reset();
  if (outputPaused) {
    held_ = true;
    return;
  }
  held_ = false;
  output_->play();
}

void OpenAlVoice::Pause() {
  held_ = false;
  output_->stop();
}

// Pauses and goes back to frame 0.
void OpenAlVoice::Stop() {
  held_ = false;
  output_->stop();
  output_->reset();
}

void OpenAlVoice::Hold() {
  if (!output_->isPlaying()) return;
  output_->stop();
  held_ = true;
}

void OpenAlVoice::Release() {
  if (!held_) return;
  held_ = false;
  output_->play();
}

void OpenAlVoice::SetVolume(float volume) {
  volume_.Set(volume);
  ApplyVolume();
}

void OpenAlVoice::SetPan(float pan) {
  pan_.Set(pan);
  ApplyPan();
}

void OpenAlVoice::SetFrequency(int frequency) {
  frequency_.Set(ClampFrequency(frequency));
  ApplyFrequency();
}

void OpenAlVoice::SetGroupVolume(float volume) {
  groupVolume_ = volume;
  ApplyVolume();
}

// A frequency of 0 or less keeps the current frequency. Advance(0) applies the start at once; with
// milliseconds 0, progress is 1, so the targets are applied and the slide ends.
void OpenAlVoice::Slide(uint32_t milliseconds, float volume, float pan, int frequency) {
  volume_.Start(volume);
  pan_.Start(pan);
  if (frequency > 0) frequency_.Start(ClampFrequency(frequency));
  slideLength_ = milliseconds;
  slideDone_ = 0;
  Advance(0);
}

// With a 400 ms slide at 100 ms, advancing 150 ms reaches 250, progress 0.625. frequencySliding is
// read before Move, because the final step clears sliding but must still be applied.
void OpenAlVoice::Advance(uint32_t milliseconds) {
  if (!IsSliding()) return;
  slideDone_ = std::min(slideLength_, slideDone_ + std::min(milliseconds, slideLength_));
  const float progress = slideLength_ ? static_cast<float>(slideDone_) / static_cast<float>(slideLength_) : 1.0f;
  const bool frequencySliding = frequency_.sliding;
  volume_.Move(progress);
  pan_.Move(progress);
  frequency_.Move(progress);
  ApplyVolume();
  ApplyPan();
  if (frequencySliding) ApplyFrequency();
}

// For example, 88200 frames at 44100 Hz is 2.0 s.
double OpenAlVoice::Length() { return static_cast<double>(output_->getLength()) / nativeFrequency_; }

double OpenAlVoice::Position() { return static_cast<double>(output_->getPosition()) / nativeFrequency_; }

// 1.5 s at 44100 Hz is frame 66150. Frames outside [0, length), and a NaN, are ignored.
void OpenAlVoice::SetPosition(double seconds) {
  const double frame = std::floor(seconds * nativeFrequency_);
  if (!(frame >= 0.0 && frame < output_->getLength())) return;
  output_->SetPosition(static_cast<int>(frame));
}

// For example, a voice at 0.5 in a group at 0.8 plays at 0.4.
void OpenAlVoice::ApplyVolume() { output_->setVolume(std::clamp(volume_.value, 0.0f, 1.0f) * groupVolume_); }

void OpenAlVoice::ApplyPan() { output_->SetPan(pan_.value); }

// For example, 22050 Hz on a 44100 Hz sound gives a pitch of 0.5.
void OpenAlVoice::ApplyFrequency() { output_->SetPitch(frequency_.value / static_cast<float>(nativeFrequency_)); }

}  // namespace platform
