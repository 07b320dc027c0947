// A sprite whose source rectangle steps through equally sized frames: from the first frame to the
// image's right edge, then row by row from x = 0. Frames advance with elapsed time at a fixed rate.
#pragma once

#include "engine/Drawing/velaSprite.h"

// Mode bits; the default is forward, no ping-pong, loop.
enum velaAnimationMode {
  ANIM_FORWARD = 0,
  ANIM_REVERSE = 0x1,
  ANIM_NOPINGPONG = 0,
  ANIM_PINGPONG = 0x2,
  ANIM_NOLOOP = 0,
  ANIM_LOOP = 0x4,
};

class velaAnimation : public velaSprite {
 public:
  // (x, y, w, h) is the first frame's rectangle.
  velaAnimation(velaTexture texture, int frames, float fps, float x, float y, float w, float h);
  velaAnimation(const velaAnimation&) = default;
  velaAnimation& operator=(const velaAnimation&) = default;

  // Restarts from the first frame of the mode's direction; the next Advance only starts the clock.
  void Play();
  void Stop() { playing_ = false; }
  void Resume() { playing_ = true; }
  bool IsPlaying() const { return playing_; }
  void Advance(float dt);

  void SetMode(int mode);
  int GetMode() const { return mode_; }
  void SetSpeed(float fps) { secondsPerFrame_ = 1.0f / fps; }
  float GetSpeed() const { return 1.0f / secondsPerFrame_; }
  // The current frame is not re-applied.
  void SetFrames(int frames) { frames_ = frames; }
  int GetFrames() const { return frames_; }
  // Wraps into 0 .. frames - 1, so -1 is the last frame.
  void SetFrame(int frame);
  int GetFrame() const { return frame_; }
  void Rewind(bool toEnd) { SetFrame(toEnd ? frames_ - 1 : 0); }
  // A new first-frame rectangle; the current frame is shown from it.
  void SetTextureRect(float x, float y, float w, float h);

 private:
  void StartFromModeEnd();

  int imageWidth_;
  bool playing_ = false;
  float secondsPerFrame_;
  float time_ = -1.0f;  // -1 until the first Advance after Play
  int mode_ = ANIM_FORWARD | ANIM_NOPINGPONG | ANIM_LOOP;
  int step_ = 1;
  int frames_;
  int frame_ = 0;
};
