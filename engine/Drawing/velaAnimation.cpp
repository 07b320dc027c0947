#include "engine/Drawing/velaAnimation.h"

#include <cmath>

namespace {

// Frame geometry comes from scripts: values no integer can hold count as 0 instead of being UB.
long long TruncToInt(float value) { return std::fabs(value) < 1e18f ? static_cast<long long>(value) : 0; }

}  // namespace

velaAnimation::velaAnimation(velaTexture texture, int frames, float fps, float x, float y, float w, float h)
    : velaSprite(texture, x, y, w, h),
      imageWidth_(texture ? Engine()->Texture_Width(texture, true) : 0),
      secondsPerFrame_(1.0f / fps),
      frames_(frames) {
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
  if (frames_ > 0) {
    frame %= frames_;
    if (frame < 0) frame += frames_;
  } else {
    frame = 0;
  }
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

void velaAnimation::Advance(float dt) {
  if (!playing_) return;
  time_ = time_ == -1.0f ? 0.0f : time_ + dt;
  // A rate of 0, below 0 or infinite has no usable frame time: the frame stays.
  if (!(secondsPerFrame_ > 0.0f && std::isfinite(secondsPerFrame_))) return;

  while (time_ >= secondsPerFrame_) {
    const float before = time_;
    time_ -= secondsPerFrame_;
    // A frame time below the clock's precision would never use the time up.
    if (!(time_ < before)) time_ = 0.0f;

    const int next = frame_ + step_;
    if (next == frames_) {
      switch (mode_) {
        case ANIM_FORWARD | ANIM_NOLOOP:
        case ANIM_REVERSE | ANIM_PINGPONG | ANIM_NOLOOP:
          playing_ = false;
          break;
        case ANIM_FORWARD | ANIM_PINGPONG | ANIM_NOLOOP:
        case ANIM_FORWARD | ANIM_PINGPONG | ANIM_LOOP:
        case ANIM_REVERSE | ANIM_PINGPONG | ANIM_LOOP:
          step_ = -step_;
          break;
      }
    } else if (next < 0) {
      switch (mode_) {
        case ANIM_REVERSE | ANIM_NOLOOP:
        case ANIM_FORWARD | ANIM_PINGPONG | ANIM_NOLOOP:
          playing_ = false;
          break;
        case ANIM_REVERSE | ANIM_PINGPONG | ANIM_NOLOOP:
        case ANIM_FORWARD | ANIM_PINGPONG | ANIM_LOOP:
        case ANIM_REVERSE | ANIM_PINGPONG | ANIM_LOOP:
          step_ = -step_;
          break;
      }
    }
    if (playing_) SetFrame(frame_ + step_);
  }
}
