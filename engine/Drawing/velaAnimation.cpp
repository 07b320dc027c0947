#include "engine/Drawing/velaAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/Drawing/FrameTimes.h"

namespace {

// Frame geometry comes from scripts: values no integer can hold count as 0 instead of being UB.
long long TruncToInt(float value) { return std::fabs(value) < 1e18f ? static_cast<long long>(value) : 0; }

}  // namespace

velaAnimation::velaAnimation(velaTexture texture, int frames, float fps, float x, float y, float w, float h)
    : velaSprite(texture, x, y, w, h),
      imageWidth_(texture ? Engine()->Texture_Width(texture, true) : 0),
      secondsPerFrame_(1.0f / fps),
      frames_(frames < 1 ? 1 : frames) {
  SetFrame(0);
}

void velaAnimation::StartFromModeEnd() {
  if (mode_ & ANIM_REVERSE) {
    step_ = -1;
    SetFrame(frames_ - 1);
  } else {
    step_ = 1;
    SetFrame(0);
  }
}

void velaAnimation::Play() {
  time_ = -1.0f;
  playing_ = true;
  StartFromModeEnd();
}

void velaAnimation::SetMode(int mode) {
  mode_ = mode;
  StartFromModeEnd();
}

void velaAnimation::SetTextureRect(float x, float y, float w, float h) {
  SetSourceRect(x, y, w, h);
  SetFrame(frame_);
}

void velaAnimation::SetFrame(int frame) {
  float x0, y0, w, h;
  GetTextureRect(&x0, &y0, &w, &h);
  frame %= frames_;
  if (frame < 0) frame += frames_;
  frame_ = frame;

  float tx = x0 + frame * w, ty = y0;
  const long long wholeWidth = TruncToInt(w);
  const long long perRow = wholeWidth >= 1 ? imageWidth_ / wholeWidth : 0;
  // Without a whole frame per row (no texture, frames narrower than a pixel) nothing wraps.
  if (perRow >= 1 && tx > imageWidth_ - w) {
    const long long k = frame - TruncToInt(imageWidth_ - x0) / wholeWidth;
    tx = w * float(k % perRow);
    ty = y0 + float(k / perRow + 1) * h;
  }
  MapTexture(tx, ty, w, h);
}

velaAnimation::EndAction velaAnimation::AtEnd(bool last) const {
  switch (mode_) {
    case ANIM_FORWARD | ANIM_NOLOOP:
      return last ? EndAction::kStop : EndAction::kWrap;
    case ANIM_REVERSE | ANIM_NOLOOP:
      return last ? EndAction::kWrap : EndAction::kStop;
    case ANIM_FORWARD | ANIM_PINGPONG | ANIM_NOLOOP:
      return last ? EndAction::kTurn : EndAction::kStop;
    case ANIM_REVERSE | ANIM_PINGPONG | ANIM_NOLOOP:
      return last ? EndAction::kStop : EndAction::kTurn;
    case ANIM_FORWARD | ANIM_PINGPONG | ANIM_LOOP:
    case ANIM_REVERSE | ANIM_PINGPONG | ANIM_LOOP:
      return EndAction::kTurn;
    default:
      return EndAction::kWrap;
  }
}

void velaAnimation::StepOnce() {
  const int next = frame_ + step_;
  const EndAction action = next == frames_ ? AtEnd(true) : next < 0 ? AtEnd(false) : EndAction::kWrap;
  if (action == EndAction::kStop) {
    playing_ = false;
    return;
  }
  if (action == EndAction::kTurn) step_ = -step_;
  SetFrame(frame_ + step_);
}

void velaAnimation::Walk(double steps) {
  // A frame count lowered below the current frame: the first step wraps back into the range.
  if (frame_ >= frames_) {
    StepOnce();
    steps -= 1.0;
  }
  while (steps > 0.0 && playing_) {
    const int before = step_;
    const int inside = before > 0 ? frames_ - 1 - frame_ : frame_;  // steps before an end
    if (steps <= inside) {
      SetFrame(frame_ + before * int(steps));
      return;
    }
    SetFrame(before > 0 ? frames_ - 1 : 0);
    StepOnce();
    // Past an end the walk repeats: a wrap meets the same end every frame count; turns at both
    // ends meet this one again after two legs. Whole rounds change nothing, and taking the
    // remainders first keeps counts beyond double precision exact.
    double round = 0.0;
    if (step_ == before)
      round = frames_;
    else if (AtEnd(step_ > 0) == EndAction::kTurn)
      round = 2.0 * std::max(frames_ - 1, 1);
    if (round > 0.0) {
      steps = std::fmod(steps, round) - std::fmod(inside + 1.0, round);
      if (steps < 0.0) steps += round;
    } else {
      steps -= inside + 1.0;
    }
  }
}

void velaAnimation::Advance(float dt) {
  if (!playing_) return;
  time_ = time_ == -1.0f ? 0.0f : time_ + dt;
  // A rate of 0, below 0 or infinite has no usable frame time: the frame stays.
  if (!(secondsPerFrame_ > 0.0f && std::isfinite(secondsPerFrame_))) return;
  if (!(time_ >= secondsPerFrame_)) return;
  Walk(SpendFrameTimes(time_, secondsPerFrame_, HUGE_VAL));
}
