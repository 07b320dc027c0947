#include "engine/Interface/velaFrameSmoother.h"

#include <gtest/gtest.h>

namespace {

TEST(velaFrameSmoother, RatesAndStretchFollowTheTable) {
  struct Step {
    int work;
    int frameLength;
    float smoothed;
    int wait;
  };
  // Each step runs on the smoother left by the steps before it.
  const Step steps[] = {
      {20, 0, 1.0f, 1},            // from 0 at rate 0.05; g = 1
      {0, 0, 0.95f, 0},            // d below s: rate 0.05 towards 0; g = 0 adds nothing
  };
  velaFrameSmoother smoother;
  for (const Step& step : steps) {
    EXPECT_EQ(step.wait, smoother.Next(step.work, step.frameLength));
    EXPECT_FLOAT_EQ(step.smoothed, smoother.Smoothed());
  }
}

TEST(velaFrameSmoother, FastRiseSlowSettleAndStretchToDivideASecond) {
  velaFrameSmoother smoother;
  // Rise at rate 0.05 until s passes 15, then 0.4 while work exceeds s by more than 10%.
  for (int i = 0; i < 200; ++i) smoother.Next(40, 0);
  EXPECT_NEAR(40.0f, smoother.Smoothed(), 0.5f);
  // g = 39 (or 40) stretched: 39 / (1 - 25/1000) = 40; no frame length: all of it is extra wait.
  EXPECT_EQ(40, smoother.Next(40, 0));
  // Work a little below s moves it at rate 0.001 only.
  const float before = smoother.Smoothed();
  smoother.Next(int(before) - 1, 10);
  EXPECT_NEAR(before, smoother.Smoothed(), 0.01f);
}

TEST(velaFrameSmoother, WorkOfASecondOrMoreIsNotStretched) {
  velaFrameSmoother smoother;
  for (int i = 0; i < 400; ++i) smoother.Next(1500, 0);
  EXPECT_GE(smoother.Smoothed(), 1000.0f);
  EXPECT_EQ(int(smoother.Smoothed()) - 100, smoother.Next(1500, 100));
}

TEST(velaFrameSmoother, NoWaitWhenTheFrameLengthAlreadyCoversTheWork) {
  velaFrameSmoother smoother;
  for (int i = 0; i < 300; ++i) smoother.Next(10, 0);
  EXPECT_EQ(0, smoother.Next(10, 16));
}

}  // namespace
