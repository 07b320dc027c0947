// Frame animation: play modes, timing and the guards against unusable frame settings. Frame
// placement on a texture is checked with the recording device in velaDrawingTest.cpp.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Drawing/velaAnimation.h"

namespace {

// Tests build animations at 1 / kFrameTime = 4 frames a second, so each Advance(kFrameTime) after
// the clock starts is exactly one frame.
constexpr float kFrameTime = 0.25f;  // exact in binary, so steps add up exactly

// The frame rules taken one step at a time, as they read: what a computed advance must match.
struct SteppedFrames {
  // frame is the frame on show, step the direction (+1 or -1) of the next move, and mode is
  // compared below as a raw number from 0 to 8.
  int frames, mode, frame, step;
  bool playing = true;
  // -1 marks a clock not yet started: the first Advance only sets it to 0, whatever dt it gets, so
  // that call never moves a frame.
  float time = -1.0f;

  SteppedFrames(int count, int playMode)
      : frames(count), mode(playMode), frame(playMode & ANIM_REVERSE ? count - 1 : 0),
        step(playMode & ANIM_REVERSE ? -1 : 1) {}

  // Spends whole frame times one at a time and carries what is left below frameTime into the next
  // call; once playing is false, calls do nothing.
  void Advance(float dt, float frameTime) {
    if (!playing) return;
    time = time == -1.0f ? 0.0f : time + dt;
    while (time >= frameTime) {
      time -= frameTime;
      const int next = frame + step;
      // Both ends are judged on the move about to be made, before any turn: with 3 frames, going
      // forward from frame 2 gives next = 3, the far end.
      const bool last = next == frames, first = next < 0;
      // Modes 0 and 3 stop at the far end, 1 and 2 before frame 0; a stopped animation keeps the
      // frame it had.
      if ((last && (mode == 0 || mode == 3)) || (first && (mode == 1 || mode == 2))) playing = false;
      // Modes 2, 6 and 7 turn at the far end, 3, 6 and 7 at frame 0, and the turned step is used
      // at once: 3 frames, mode 6, frame 2 going forward gives frame 1.
      if ((last && (mode == 2 || mode == 6 || mode == 7)) || (first && (mode == 3 || mode == 6 || mode == 7)))
        step = -step;
      // The double modulo keeps negative sums in range: (0 - 1) % 3 is -1, and (-1 + 3) % 3 is 2;
      // modes that neither stop nor turn wrap this way.
      if (playing) frame = ((frame + step) % frames + frames) % frames;
    }
  }
};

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
    // Reverse modes start on the last frame, 2 of 3; all others start on 0.
    EXPECT_EQ(c.mode & ANIM_REVERSE ? 2 : 0, animation.GetFrame()) << "mode " << c.mode;
    animation.Advance(kFrameTime);
    EXPECT_EQ(c.mode & ANIM_REVERSE ? 2 : 0, animation.GetFrame()) << "the first step only starts the clock";
    std::string frames;
    int stoppedAt = 0;
    for (int step = 1; step <= 8; ++step) {
      animation.Advance(kFrameTime);
      frames += char('0' + animation.GetFrame());
      // Keeps only the first step at which playing ends: forward without looping shows 1, 2, then
      // stops on the move to 3 at step 3, still showing 2.
      if (!animation.IsPlaying() && !stoppedAt) stoppedAt = step;
    }
    EXPECT_EQ(c.frames, frames) << "mode " << c.mode;
    EXPECT_EQ(c.stopsAt, stoppedAt) << "mode " << c.mode;
  }
}

// Compares against SteppedFrames over 6 frame counts, 9 modes, 10 rates and 9 update lengths, 120
// updates each, so any rounding gap between a computed advance and one-step counting shows up as a
// frame or playing mismatch.
TEST(velaAnimation, ComputedFramesMatchSingleStepsAtEverydayRates) {
  const std::vector<float> rates = {1.0f, 7.0f, 10.0f, 12.5f, 24.0f, 25.0f, 30.0f, 60.0f, 100.0f, 240.0f};
  const std::vector<float> updates = {1.0f / 60, 1.0f / 30, 0.016f, 0.05f, 0.1f, 0.3f, 0.7f, 1.0f, 2.5f};
  for (int frames : {1, 2, 3, 5, 8, 13}) {
    for (int mode = 0; mode <= 8; ++mode) {
      for (float fps : rates) {
        for (float dt : updates) {
          velaAnimation animation(0, frames, fps, 0, 0, 1, 1);
          animation.SetMode(mode);
          animation.Play();
          SteppedFrames stepped(frames, mode);
          for (int update = 0; update < 120; ++update) {
            // Uneven updates too: every third one is half as long.
            const float time = update % 3 == 2 ? dt * 0.5f : dt;
            animation.Advance(time);
            stepped.Advance(time, 1.0f / fps);
            ASSERT_EQ(stepped.frame, animation.GetFrame()) << frames << " frames, mode " << mode << ", " << fps
                                                           << " fps, dt " << dt << ", update " << update;
            ASSERT_EQ(stepped.playing, animation.IsPlaying()) << frames << " frames, mode " << mode << ", " << fps
                                                              << " fps, dt " << dt << ", update " << update;
          }
        }
      }
    }
  }
}

// Stepping 2^60 frames one at a time could not finish, so these cases pass only if Advance works
// the count out directly; powers of two keep that count free of rounding.
TEST(velaAnimation, AnyRateCostsOneComputedAdvance) {
  // Rates of 2^k frames a second with updates in whole frame times, so the step counts are exact.
  const struct Case {
    int frames, mode;
    float fps, dt;
    int frame;
    bool playing;
  } cases[] = {
      {10, ANIM_FORWARD | ANIM_LOOP, 0x1p30f, 0x1p-6f, 16777216 % 10, true},  // about 10^9 frames a second
      {6, ANIM_FORWARD | ANIM_LOOP, 0x1p60f, 1.0f, 4, true},                  // 2^60 steps
      {6, ANIM_REVERSE | ANIM_LOOP, 0x1p60f, 1.0f, 1, true},
      {5, ANIM_FORWARD | ANIM_PINGPONG | ANIM_LOOP, 0x1p60f, 1.0f, 0, true},  // rounds of 8 steps
      {5, ANIM_FORWARD | ANIM_PINGPONG | ANIM_LOOP, 0x1p60f, 0x1p-58f, 4, true},
      {5, ANIM_FORWARD | ANIM_PINGPONG | ANIM_LOOP, 0x1p60f, 0x1p-58f * 1.5f, 2, true},
      {5, ANIM_REVERSE | ANIM_PINGPONG | ANIM_LOOP, 0x1p60f, 1.0f, 4, true},
      {1, ANIM_FORWARD | ANIM_PINGPONG | ANIM_LOOP, 0x1p60f, 1.0f, 0, true},
      {5, ANIM_FORWARD | ANIM_NOLOOP, 0x1p60f, 1.0f, 4, false},
      {5, ANIM_REVERSE | ANIM_NOLOOP, 0x1p60f, 1.0f, 0, false},
      {5, ANIM_FORWARD | ANIM_PINGPONG | ANIM_NOLOOP, 0x1p60f, 1.0f, 0, false},
      {5, ANIM_REVERSE | ANIM_PINGPONG | ANIM_NOLOOP, 0x1p60f, 1.0f, 4, false},
      {INT_MAX, ANIM_FORWARD | ANIM_LOOP, 0x1p60f, 1.0f, 1 << 29, true},  // 2^31 = 1 modulo 2^31 - 1
      {3, ANIM_FORWARD | ANIM_LOOP, 1e38f, 1e30f, -1, true},               // beyond every integer
  };
  for (const Case& c : cases) {
    velaAnimation animation(0, c.frames, c.fps, 0, 0, 1, 1);
    animation.SetMode(c.mode);
    animation.Play();
    // The zero advance starts the clock, so all of dt counts in the next call.
    animation.Advance(0.0f);
    animation.Advance(c.dt);
    // Frame -1 marks the case whose step count is past any integer; there only the playing state
    // and the range are checked.
    if (c.frame >= 0) {
      EXPECT_EQ(c.frame, animation.GetFrame()) << c.frames << " frames, mode " << c.mode;
    }
    EXPECT_EQ(c.playing, animation.IsPlaying()) << c.frames << " frames, mode " << c.mode;
    EXPECT_TRUE(animation.GetFrame() >= 0 && animation.GetFrame() < c.frames);
  }
}

TEST(velaAnimation, OneLongStepAdvancesSeveralFramesAndStillStopsAtTheEnd) {
  velaAnimation looping(0, 4, 1.0f / kFrameTime, 0, 0, 1, 1);
  looping.Play();
  looping.Advance(0.0f);
  looping.Advance(kFrameTime * 6);
  // Six frame times over 4 looping frames: 6 mod 4 = 2.
  EXPECT_EQ(2, looping.GetFrame());

  velaAnimation once(0, 4, 1.0f / kFrameTime, 0, 0, 1, 1);
  once.SetMode(ANIM_FORWARD | ANIM_NOLOOP);
  once.Play();
  once.Advance(0.0f);
  once.Advance(kFrameTime * 10);
  // Ten frame times would run past frame 3, but without looping it stops there on the move to a
  // fourth index.
  EXPECT_EQ(3, once.GetFrame());
  EXPECT_FALSE(once.IsPlaying());
}

TEST(velaAnimation, FramesWrapAndTheStateControls) {
  velaAnimation animation(0, 5, 10.0f, 0, 0, 1, 1);
  EXPECT_EQ(ANIM_FORWARD | ANIM_LOOP, animation.GetMode());
  EXPECT_FALSE(animation.IsPlaying());
  // SetFrame wraps into 0..4: -1 becomes 4 and 12 becomes 2.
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
  // Speed 4 means 0.25 s a frame, so this advance shows frame 1.
  animation.Advance(0.25f);
  animation.Stop();
  animation.Advance(1.0f);
  EXPECT_EQ(1, animation.GetFrame()) << "stopped: no time passes";
  animation.Resume();
  // Resume keeps the running clock: had it restarted, this advance would only start the clock and
  // the frame would stay 1.
  animation.Advance(0.25f);
  EXPECT_EQ(2, animation.GetFrame()) << "resumed where it stood";

  animation.SetFrames(2);
  // With 2 frames, frame 2 stays out of range until SetFrame wraps it: 2 mod 2 = 0.
  EXPECT_EQ(2, animation.GetFrame()) << "the current frame is not re-applied";
  animation.SetFrame(animation.GetFrame());
  EXPECT_EQ(0, animation.GetFrame());
}

TEST(velaAnimation, FrameCountsBelowOneCountAsOne) {
  for (int frames : {0, -1, -7, INT_MIN}) {
    velaAnimation made(0, frames, 10.0f, 0, 0, 1, 1);
    velaAnimation set(0, 4, 10.0f, 0, 0, 1, 1);
    set.SetFrames(frames);
    for (velaAnimation* animation : {&made, &set}) {
      EXPECT_EQ(1, animation->GetFrames()) << frames;
      animation->Rewind(true);
      EXPECT_EQ(0, animation->GetFrame()) << frames;
      // With one frame, a reversed ping-pong has nowhere to go, and 0.35 s at 10 fps (three frame
      // times) leaves it on 0.
      animation->SetMode(ANIM_REVERSE | ANIM_PINGPONG | ANIM_LOOP);
      EXPECT_EQ(0, animation->GetFrame()) << frames;
      animation->Play();
      animation->Advance(0.0f);
      animation->Advance(0.35f);
      EXPECT_EQ(0, animation->GetFrame()) << frames;
    }
  }
}

TEST(velaAnimation, UnusableRatesAndFrameSettingsNeitherHangNorDivideByZero) {
  // Rates that give no usable frame time keep the animation playing without moving; 1e38 instead
  // gives a frame time far too small for 1e30 s to count in whole steps.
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
  // With 0 frames taken as 1, SetFrame(3) wraps to 0.
  noFrames.SetFrame(3);
  noFrames.Advance(0.0f);
  noFrames.Advance(1.0f);
  EXPECT_EQ(0, noFrames.GetFrame());
  noFrames.SetMode(ANIM_REVERSE | ANIM_PINGPONG | ANIM_LOOP);
  noFrames.Advance(1.0f);
  EXPECT_EQ(0, noFrames.GetFrame());

  // A frame half a pixel wide, and one 1e30 wide starting at -1e30: frame numbers still come back
  // as set.
  velaAnimation thinFrames(0, 3, 10.0f, 5, 0, 0.5f, 1);
  thinFrames.SetFrame(2);
  EXPECT_EQ(2, thinFrames.GetFrame());
  velaAnimation hugeFrames(0, 3, 10.0f, -1e30f, 0, 1e30f, 1);
  hugeFrames.SetFrame(2);
  EXPECT_EQ(2, hugeFrames.GetFrame());
}

}  // namespace
