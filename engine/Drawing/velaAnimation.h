// A sprite whose source rectangle steps through equally sized frames: from the first frame to the
// image's right edge, then row by row from x = 0. Frames advance with elapsed time at a fixed rate;
// the frame after any number of steps is computed, so an advance costs the same at any rate.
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
  // (x, y, w, h) is the first frame's rectangle. A frame count below 1 counts as 1.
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
  // The current frame is not re-applied. A count below 1 counts as 1.
  void SetFrames(int frames) { frames_ = frames < 1 ? 1 : frames; }
  int GetFrames() const { return frames_; }
  // Wraps into 0 .. frames - 1, so -1 is the last frame.
  void SetFrame(int frame);
  int GetFrame() const { return frame_; }
  void Rewind(bool toEnd) { SetFrame(toEnd ? frames_ - 1 : 0); }
  // A new first-frame rectangle; the current frame is shown from it.
  void SetTextureRect(float x, float y, float w, float h);

 private:
  void StartFromModeEnd();
  // What a step past the last frame (or below the first) does in the current mode.
  enum class EndAction { kStop, kTurn, kWrap };
  EndAction AtEnd(bool last) const;
  // One step, the ends included.
  void StepOnce();
  // Takes `steps` single steps (a whole number, possibly beyond any integer) in closed form.
  void Walk(double steps);

  int imageWidth_;
  bool playing_ = false;
  float secondsPerFrame_;
  float time_ = -1.0f;  // -1 until the first Advance after Play
  int mode_ = ANIM_FORWARD | ANIM_NOPINGPONG | ANIM_LOOP;
  int step_ = 1;
  int frames_;  // at least 1
  int frame_ = 0;
};
