/*
 * Tests Timer's scheduling with fixed updates of 0.25 seconds: delays, durations, repeats,
 * callbacks that take the frame time, callbacks that change or destroy the timer during a pass,
 * the paused flag, and the release of actions. Each test adds actions with Add, calls Update, and
 * checks the calls made and Count.
 */
#include "Tamberin/Core/Timer/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tamberin::Timer;

// 0.25 is exact in binary, so 0.5 less two frames is exactly zero. The first case's call comes on
// the third update, once the delay has gone below zero.
constexpr float kFrame = 0.25f;

struct Case {
  const char* what;
  float delay;
  bool repeat;
  float interval;
  float duration;
  // Calls counted after each update, and the timer's action count after each update.
  std::vector<int> calls;
  std::vector<size_t> counts;
};

TEST(TimerTest, DelaysDurationsAndRepeats) {
  // Duration 0.5 gives three calls, at the remaining times 0.5, 0.25 and 0; the action ends once
  // the duration goes below zero.
  const Case cases[] = {
      {"delay 0.5, duration -1: once after the delay, gone an update later", 0.5f, false, 0, -1,
       {0, 0, 1, 1, 1}, {1, 1, 1, 0, 0}},
      {"duration 0 is the same as -1", 0.5f, false, 0, 0, {0, 0, 1, 1, 1}, {1, 1, 1, 0, 0}},
      {"duration -8 never ends", 0, false, 0, -8, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
      {"another negative duration ends at the first tick without a call", 0, false, 0, -2, {0, 0}, {0, 0}},
      {"duration 0.5 runs until it goes below zero", 0, false, 0, 0.5f, {1, 2, 3, 3, 3}, {1, 1, 1, 0, 0}},
      {"repeat with interval 0 runs once, then stays without running", 0, true, 0, -1, {1, 1, 1, 1, 1},
       {1, 1, 1, 1, 1}},
      {"repeat with interval 0.3 runs again after the overshoot", 0, true, 0.3f, -1, {1, 1, 1, 1, 2, 2},
       {1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    Timer timer;
    int calls = 0;
    const auto action = timer.Add([&calls] { ++calls; }, c.delay, "TimerTest.cpp(1) void Case(): ", c.repeat,
                                  c.interval, c.duration, false);
    // Add returns the action, and a null one would end the case before any update.
    ASSERT_NE(nullptr, action);
    for (size_t frame = 0; frame < c.calls.size(); ++frame) {
      timer.Update(kFrame);
      EXPECT_EQ(c.calls[frame], calls) << c.what << ", update " << frame + 1;
      EXPECT_EQ(c.counts[frame], timer.Count()) << c.what << ", update " << frame + 1;
    }
    // Clear must remove even the actions that never end.
    timer.Clear();
    EXPECT_EQ(0u, timer.Count()) << c.what;
  }
}

TEST(TimerTest, TimeDependentActionsGetTheFrameTimeForTheirRunTime) {
  Timer timer;
  std::vector<float> times;
  // The first action gets dt on three updates, for the remaining run times 0.5, 0.25 and 0. The
  // second gets it once, with duration -1, despite its run time of 10.
  timer.Add([&times](float dt) { times.push_back(dt); }, 0, 0.5f, "", false, 0, -8, false);
  timer.Add([&times](float dt) { times.push_back(-dt); }, 0, 10.0f, "", false, 0, -1, false);
  for (int frame = 0; frame < 5; ++frame) timer.Update(kFrame);
  // The first runs while its run time lasts; the second ticks once, as its duration allows.
  EXPECT_EQ((std::vector<float>{kFrame, -kFrame, kFrame, kFrame}), times);
  EXPECT_EQ(0u, timer.Count());
}

TEST(TimerTest, CallbacksThatChangeTheTimerDuringAPass) {
  Timer timer;
  std::string order;
  timer.Add(
      [&] {
        order += "a";
        timer.Clear();
        // Clearing during a pass does not stop the pass: 'b' still runs. The action added here
        // waits for the next Update, so after the first update it is the only one counted.
        timer.Add([&] { order += "n"; }, 0, "", false, 0, -1, false);
      },
      0, "", false, 0, -1, false);
  timer.Add([&] { order += "b"; }, 0, "", false, 0, -1, false);
  timer.Update(kFrame);
  EXPECT_EQ("ab", order) << "the cleared action still runs in this pass; the added one waits";
  EXPECT_EQ(1u, timer.Count());
  timer.Update(kFrame);
  EXPECT_EQ("abn", order);
}

TEST(TimerTest, OwnerDestroyedInsideACallbackEndsThePass) {
  auto owner = std::make_unique<Timer>();
  std::string order;
  owner->Add([&] { order += "a"; }, 0, "", false, 0, -1, false);
  owner->Add(
      [&] {
        order += "b";
        // Destroying the timer inside its own callback makes Update return without running 'c' or
        // touching the destroyed timer.
        owner.reset();
      },
      0, "", false, 0, -1, false);
  owner->Add([&] { order += "c"; }, 0, "", false, 0, -1, false);
  owner->Update(kFrame);
  EXPECT_EQ("ab", order) << "actions after the owner's end do not run";
  EXPECT_EQ(nullptr, owner);
}

TEST(TimerTest, PausedIsTheOwnersFlag) {
  Timer timer;
  int calls = 0;
  timer.Add([&calls] { ++calls; }, 0, "", false, 0, -1, false);
  timer.SetPaused(true);
  EXPECT_TRUE(timer.IsPaused());
  timer.Update(kFrame);
  // SetPaused only stores a flag that IsPaused reports; Update still runs the action.
  EXPECT_EQ(1, calls) << "the timer runs whoever calls it; owners skip the update";
}

TEST(TimerTest, DestroyingTheTimerReleasesItsActions) {
  std::weak_ptr<Tamberin::IAction> kept;
  {
    Timer timer;
    // The pointer Add returns expires when the timer is destroyed, so the timer holds the last
    // reference to each of its actions.
    kept = timer.Add([] {}, 10, "", false, 0, -1, false);
    EXPECT_FALSE(kept.expired());
  }
  EXPECT_TRUE(kept.expired());
}

}  // namespace
