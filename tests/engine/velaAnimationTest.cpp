// Frame animation: play modes, timing and the guards against unusable frame settings. Frame
// placement on a texture is checked with the recording device in velaDrawingTest.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Drawing/velaAnimation.h"

namespace {

constexpr float kFrameTime = 0.25f;  // exact in binary, so steps add up exactly

TEST(velaAnimation, EveryModeAtBothEnds) {
  // Frames shown after each of eight steps through a three-frame animation, and the step at
  // which it stops (0: it never does).
  struct Case {
    int mode;
    const char* frames;
    int stopsAt;
  } cases[] = {
      {ANIM_FORWARD | ANIM_NOLOOP, "12222222", 3},
      {ANIM_REVERSE | ANIM_NOLOOP, "10000000", 3},
      {ANIM_FORWARD | ANIM_PINGPONG | ANIM_NOLOOP, "12100000", 5},
      {ANIM_REVERSE | ANIM_PINGPONG | ANIM_NOLOOP, "10122222", 5},
      {ANIM_FORWARD | ANIM_LOOP, "12012012", 0},
      {ANIM_REVERSE | ANIM_LOOP, "10210210", 0},
      {ANIM_FORWARD | ANIM_PINGPONG | ANIM_LOOP, "12101210", 0},
      {ANIM_REVERSE | ANIM_PINGPONG | ANIM_LOOP, "10121012", 0},
  };
  for (const Case& c : cases) {
    velaAnimation animation(0, 3, 1.0f / kFrameTime, 0, 0, 1, 1);
    animation.SetMode(c.mode);
    animation.Play();
    EXPECT_EQ(c.mode & ANIM_REVERSE ? 2 : 0, animation.GetFrame()) << "mode " << c.mode;
    animation.Advance(kFrameTime);
    EXPECT_EQ(c.mode & ANIM_REVERSE ? 2 : 0, animation.GetFrame()) << "the first step only starts the clock";
    std::string frames;
    int stoppedAt = 0;
    for (int step = 1; step <= 8; ++step) {
      animation.Advance(kFrameTime);
      frames += char('0' + animation.GetFrame());
      if (!animation.IsPlaying() && !stoppedAt) stoppedAt = step;
    }
    EXPECT_EQ(c.frames, frames) << "mode " << c.mode;
    EXPECT_EQ(c.stopsAt, stoppedAt) << "mode " << c.mode;
  }
}

TEST(velaAnimation, OneLongStepAdvancesSeveralFramesAndStillStopsAtTheEnd) {
  velaAnimation looping(0, 4, 1.0f / kFrameTime, 0, 0, 1, 1);
  looping.Play();
  looping.Advance(0.0f);
  looping.Advance(kFrameTime * 6);
  EXPECT_EQ(2, looping.GetFrame());

  velaAnimation once(0, 4, 1.0f / kFrameTime, 0, 0, 1, 1);
  once.SetMode(ANIM_FORWARD | ANIM_NOLOOP);
  once.Play();
  once.Advance(0.0f);
  once.Advance(kFrameTime * 10);
  EXPECT_EQ(3, once.GetFrame());
  EXPECT_FALSE(once.IsPlaying());
}

TEST(velaAnimation, FramesWrapAndTheStateControls) {
  velaAnimation animation(0, 5, 10.0f, 0, 0, 1, 1);
  EXPECT_EQ(ANIM_FORWARD | ANIM_LOOP, animation.GetMode());
  EXPECT_FALSE(animation.IsPlaying());
  animation.SetFrame(-1);
  EXPECT_EQ(4, animation.GetFrame());
  animation.SetFrame(12);
  EXPECT_EQ(2, animation.GetFrame());
  animation.Rewind(true);
  EXPECT_EQ(4, animation.GetFrame());
  animation.Rewind(false);
  EXPECT_EQ(0, animation.GetFrame());

  animation.SetSpeed(4.0f);
  EXPECT_EQ(4.0f, animation.GetSpeed());
  animation.Play();
  animation.Advance(0.0f);
  animation.Advance(0.25f);
  animation.Stop();
  animation.Advance(1.0f);
  EXPECT_EQ(1, animation.GetFrame()) << "stopped: no time passes";
  animation.Resume();
  animation.Advance(0.25f);
  EXPECT_EQ(2, animation.GetFrame()) << "resumed where it stood";

  animation.SetFrames(2);
  EXPECT_EQ(2, animation.GetFrame()) << "the current frame is not re-applied";
  animation.SetFrame(animation.GetFrame());
  EXPECT_EQ(0, animation.GetFrame());
}

TEST(velaAnimation, UnusableRatesAndFrameSettingsNeitherHangNorDivideByZero) {
  for (float fps : {0.0f, -5.0f, INFINITY, -INFINITY, NAN, 1e38f}) {
    velaAnimation animation(0, 4, 10.0f, 0, 0, 1, 1);
    animation.SetSpeed(fps);
    animation.Play();
    animation.Advance(0.0f);
    animation.Advance(0.2f);
    animation.Advance(1e30f);
    EXPECT_TRUE(animation.IsPlaying()) << fps;
    if (fps == 1e38f) continue;  // a frame time far below the clock's precision still steps once
    EXPECT_EQ(0, animation.GetFrame()) << fps;
  }

  velaAnimation noFrames(0, 0, 10.0f, 0, 0, 1, 1);
  noFrames.Play();
  noFrames.SetFrame(3);
  noFrames.Advance(0.0f);
  noFrames.Advance(1.0f);
  EXPECT_EQ(0, noFrames.GetFrame());
  noFrames.SetMode(ANIM_REVERSE | ANIM_PINGPONG | ANIM_LOOP);
  noFrames.Advance(1.0f);
  EXPECT_EQ(0, noFrames.GetFrame());

  velaAnimation thinFrames(0, 3, 10.0f, 5, 0, 0.5f, 1);
  thinFrames.SetFrame(2);
  EXPECT_EQ(2, thinFrames.GetFrame());
  velaAnimation hugeFrames(0, 3, 10.0f, -1e30f, 0, 1e30f, 1);
  hugeFrames.SetFrame(2);
  EXPECT_EQ(2, hugeFrames.GetFrame());
}

}  // namespace
