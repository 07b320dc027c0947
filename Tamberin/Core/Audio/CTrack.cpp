/*
 * Play, stop and fade logic shared by all tracks. When fading, StartPlaying and StopPlaying only
 * set the fade direction, and StepFade, called from each subclass's Update, moves the level and
 * ends a fade-out by stopping and rewinding the stream. A process-wide counter follows
 * construction and destruction.
 */
#include "Tamberin/Core/Audio/CTrack.h"

#include <algorithm>
#include <cmath>

#include "Tamberin/Core/Audio/CAudioManager.h"

namespace OrrinFramework {

namespace {

constexpr float kFadeTop = 0.999f;
constexpr float kFadeBottom = 0.001f;
constexpr float kLowestFadingRate = 0.01f;

int liveTracks = 0;

}  // namespace

CTrack::CTrack(const std::string& name, const platform::OutputStreamPtr& stream, Tamberin::CAudioManager* manager)
    : name_(name), manager_(manager), stream_(stream) {
  ++liveTracks;
}

CTrack::~CTrack() { --liveTracks; }

int CTrack::GetLiveCount() { return liveTracks; }

void CTrack::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void CTrack::SetFadeLevel(float level) { fadeLevel_ = std::clamp(level, kFadeBottom, kFadeTop); }

void CTrack::SetFadingRate(float rate) { fadingRate_ = std::max(rate, kLowestFadingRate); }

void CTrack::Pause() {
  if (paused_) return;
  paused_ = true;
  if (stream_) stream_->stop();
}

void CTrack::StartPlaying(bool repeat) {
  // A paused track keeps its fade direction, so resuming carries on the same fade.
  if (!paused_) {
    fadeIn_ = true;
    fadeOut_ = false;
  }
  if (stream_) {
    if (fading_ && stream_->isPlaying()) {
      // Still sounding, perhaps fading out: the flags above turn it into a fade-in from here.
    } else if (fading_ && paused_) {
      stream_->play();
    } else {
      // A fading start begins at the bottom level, so the fade-in rises from near silence.
      if (fading_) SetFadeLevel(kFadeBottom);
      ApplyVolume();
      if (repeat) stream_->setRepeat(true);
      stream_->play();
    }
  }
  paused_ = false;
}

bool CTrack::StopPlaying() {
  if (fading_) {
    fadeIn_ = false;
    fadeOut_ = true;
    return false;
  }
  if (stream_) {
    stream_->stop();
    stream_->reset();
  }
  return true;
}

bool CTrack::StepFade(float dt) {
  const float level = fadeLevel_;
  // At fading speed 0.2, rate 1 and dt 0.016 the step is 0.0032, so a full fade from 0.001 to
  // 0.999 takes about 312 frames.
  const float step = Manager().GetFadingSpeed() * fadingRate_ * dt;
  if (fadeIn_) {
    if (level < kFadeTop) SetFadeLevel(std::min(level + step, kFadeTop));
    if (fadeLevel_ >= kFadeTop) fadeIn_ = false;
  }
  if (fadeOut_) {
    if (level > kFadeBottom) SetFadeLevel(std::max(level - step, kFadeBottom));
    if (fadeLevel_ <= kFadeBottom) {
      if (stream_) {
        stream_->stop();
        stream_->reset();
      }
      fadeOut_ = false;
      ApplyVolume();
      return true;
    }
  }
  return false;
}

void CTrack::ApplyGroupVolume(float groupVolume) {
  if (!stream_) return;
  // Hundredths, rounded down: the top fade level 0.999 keeps full volume at 0.99.
  const float hundredths = std::floor(volume_ * fadeLevel_ * groupVolume * 100.0f);
  stream_->setVolume(hundredths / 100.0f);
}

void CTrack::RestartStream() {
  if (stream_) stream_->play();
}

}  // namespace OrrinFramework
