/*
 * The main loop is driven by the fixture's fake clock and window queue. System_Start needs a prior
 * System_Initiate and a frame function, then runs frames until the frame function returns true,
 * pacing them by the frame-rate state and deriving delta time and frames per second from the
 * clock. The tests also cover call order, focus, nested loops, child-window mode and frame sync.
 */
#include "EngineFixture.h"

namespace {

using platform::WindowMessageType;
using MainLoopTest = EngineFixture;

TEST_F(MainLoopTest, StartNeedsAWindowAndAFrameFunction) {
  vela->State_SetText(velaText_LogFile, "test.log");
  EXPECT_FALSE(vela->System_Start());
  EXPECT_STREQ("System_Start: System_Initiate wasn't called", vela->System_GetLastError());
  Initiate();
  EXPECT_FALSE(vela->System_Start());
  EXPECT_STREQ("System_Start: No frame function defined", vela->System_GetLastError());
  EXPECT_EQ("System_Start: No frame function defined", LogLines().back());
}

// The first frame takes frameMs, and the second frame's delta shows the result. Up to 200 ms is
// kept as measured; beyond that the delta becomes 1 / frameRate, or 0.01 when the rate is 0 or -1.
// So 201 ms gives 0.01, and 300 ms at 50 fps gives 0.02.
TEST_F(MainLoopTest, LongFramesCountAsTheFixedFrameTime) {
  struct Case {
    int frameRate;
    uint32_t frameMs;
    float delta;
  };
  const Case cases[] = {
      {0, 300, 0.01f}, {50, 300, 0.02f}, {0, 200, 0.2f}, {0, 201, 0.01f}, {0, 150, 0.15f}, {-1, 1000, 0.01f},
  };
  Initiate();
  for (const Case& c : cases) {
    vela->State_SetInt(velaInt_FrameRate, c.frameRate);
    int frames = 0;
    float delta = -1.0f;
    OnFrame([&] {
      // Only the first frame advances the clock, so the second frame reads the delta it caused.
      if (++frames == 1) {
        clock->Advance(c.frameMs);
        return false;
      }
      delta = vela->Timer_FrameDelta();
      return true;
    });
    ASSERT_TRUE(vela->System_Start());
    EXPECT_FLOAT_EQ(c.delta, delta) << c.frameRate << " fps, " << c.frameMs << " ms";
  }
}

// At 60 fps frames start 16 ms apart, which is 1000 / 60 rounded down, and the total time is five
// of them, 0.08 seconds.
TEST_F(MainLoopTest, FrameRatePacesFrameStartsAndSleepsMeanwhile) {
  Initiate();
  vela->State_SetInt(velaInt_FrameRate, 60);
  std::vector<uint32_t> starts;
  OnFrame([&] {
    starts.push_back(clock->Milliseconds());
    return starts.size() == 5;
  });
  ASSERT_TRUE(vela->System_Start());
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(16u, starts[i] - starts[i - 1]);
  EXPECT_GE(clock->TotalSlept(), 4u * 12u) << "the loop sleeps while more than 3 ms remain";
  EXPECT_NEAR(0.016f * 5, vela->Timer_TotalTime(), 1e-5);
}

TEST_F(MainLoopTest, FramesPerSecondCoversPeriodsLongerThanASecond) {
  Initiate();
  vela->State_SetInt(velaInt_FrameRate, 100);
  const int readsBefore = system->powerReads;
  std::vector<int> rates;
  OnFrame([&] {
    rates.push_back(vela->Timer_FrameRate());
    return rates.size() == 203;
  });
  ASSERT_TRUE(vela->System_Start());
  // Frame 100, at t = +1000 ms, still sees no finished period.
  EXPECT_EQ(0, rates[99]);
  // Frame 101 (t = +1010 ms) closes the first period: frames 1..100 counted, itself in neither.
  EXPECT_EQ(100, rates[100]);
  EXPECT_EQ(100, rates[201]);
  EXPECT_EQ(readsBefore + 2, system->powerReads) << "power status is read again each period";
}

// Frame and render both see A pressed in the first pass, but the next frame doesn't, so input is
// cleared after render. A false from the render function doesn't end the loop.
TEST_F(MainLoopTest, FrameThenRenderThenInputIsCleared) {
  Initiate();
  std::vector<std::string> calls;
  window->PostKey(WindowMessageType::KeyDown, 'A');
  OnFrame([&] {
    calls.push_back(vela->Input_KeyPressed('A') ? "frame+A" : "frame");
    return calls.size() >= 3;
  });
  OnRender([&] {
    calls.push_back(vela->Input_KeyPressed('A') ? "render+A" : "render");
    return false;
  });
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ((std::vector<std::string>{"frame+A", "render+A", "frame"}), calls);
  EXPECT_FALSE(vela->Input_PollEvent(nullptr)) << "the loop's end clears the queue";
}

// The window goes inactive at once and active again 500 ms later. Without RunUnfocused no frame
// runs until focus comes back and the gain callback fires. With it, the first frame runs at once
// and ends the loop before the activation arrives. Focus loss is reported in both cases.
TEST_F(MainLoopTest, InactiveWindowRunsNoFramesUnlessRunUnfocused) {
  for (bool runUnfocused : {false, true}) {
    Initiate();
    vela->State_SetBool(velaBool_RunUnfocused, runUnfocused);
    int lost = 0, gained = 0;
    OnFocusLost([&] { return ++lost, false; });
    OnFocusGain([&] { return ++gained, false; });
    platform::WindowMessage inactive = Message(WindowMessageType::Activate);
    platform::WindowMessage active = inactive;
    active.active = true;
    window->Post(inactive);
    const uint32_t comeBack = clock->Milliseconds() + 500;
    window->Post(active, comeBack);
    uint32_t firstFrame = 0;
    OnFrame([&] {
      firstFrame = clock->Milliseconds();
      return true;
    });
    ASSERT_TRUE(vela->System_Start());
    if (runUnfocused) {
      EXPECT_LT(firstFrame, comeBack);
      EXPECT_EQ(0, gained);
    } else {
      EXPECT_GE(firstFrame, comeBack);
      EXPECT_EQ(1, gained);
    }
    EXPECT_EQ(1, lost);
    vela->System_Finish();
  }
}

// The inner loop runs three frames inside the outer loop's first frame. Focus is kept after the
// inner loop returns and is lost only when the outer loop ends.
TEST_F(MainLoopTest, NestedLoopsKeepFocusUntilTheOutermostEnds) {
  Initiate();
  int depth = 0, outerFrames = 0, innerFrames = 0;
  bool focusAfterInner = false;
  OnFrame([&] {
    if (depth == 1) return ++innerFrames == 3;
    if (++outerFrames == 1) {
      depth = 1;
      EXPECT_TRUE(vela->System_Start());
      depth = 0;
      focusAfterInner = vela->System_HasFocus();
      return false;
    }
    return true;
  });
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(3, innerFrames);
  EXPECT_EQ(2, outerFrames);
  EXPECT_TRUE(focusAfterInner);
  EXPECT_FALSE(vela->System_HasFocus());
}

// A Close posted in the inner loop ends it, and the outer loop too, before any further outer
// frame.
TEST_F(MainLoopTest, ClosingTheWindowInANestedLoopEndsTheOuterLoopToo) {
  Initiate();
  int depth = 0, outerFramesAfterInner = 0;
  OnFrame([&] {
    if (depth == 1) {
      window->Post(Message(WindowMessageType::Close));
      return false;
    }
    if (depth == 2) return ++outerFramesAfterInner > 5;
    depth = 1;
    vela->System_Start();
    depth = 2;
    return false;
  });
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(0, outerFramesAfterInner);
}

// The host's loop drives the embedded engine: each call takes what arrived since the last one and
// runs one frame, and never waits.
TEST_F(MainLoopTest, ChildWindowModeRunsOneFramePerCallAfterTheMessagesThatArrived) {
  int host = 0;
  vela->State_SetWindow(velaHwnd_Parent, &host);
  Initiate();
  EXPECT_TRUE(vela->State_GetBool(velaBool_Windowed)) << "embedded windows are always windowed";
  window->PostKey(WindowMessageType::KeyDown, 'A');
  window->PostMouse(WindowMessageType::MouseMove, 0, 30, 40);
  int frames = 0;
  bool pressed = false;
  OnFrame([&] {
    pressed = vela->Input_KeyPressed('A');
    // Returning false doesn't keep the call running: each call runs one frame.
    return ++frames, false;
  });
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(1, frames);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(0u, window->Pending());
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(2, frames);
  EXPECT_FALSE(pressed) << "one frame's keys";

  // An Activate message with active left false makes the window inactive.
  window->Post(Message(WindowMessageType::Activate));
  ASSERT_TRUE(vela->System_Start()) << "inactive: the call returns instead of waiting";
  EXPECT_EQ(2, frames);

  window->Post(Message(WindowMessageType::Destroy));
  ASSERT_TRUE(vela->System_Start());
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(2, frames) << "the host took the window away";
}

TEST_F(MainLoopTest, FrameSyncStretchesFramesToDivideASecondAndTurningItOffClearsIt) {
  Initiate();
  vela->State_SetInt(velaInt_FrameRate, 100);
  vela->State_SetBool(velaBool_FrameSync, true);
  std::vector<uint32_t> starts;
  OnFrame([&] {
    starts.push_back(clock->Milliseconds());
    clock->Advance(60);  // the frame's own work
    return starts.size() == 60;
  });
  ASSERT_TRUE(vela->System_Start());
  // 60 ms of work smooths towards 59 and stretches to 62: about 16 frames a second.
  EXPECT_EQ(62u, starts[59] - starts[58]);
  // With sync off, each frame lasts just its 60 ms of work, well past the 10 ms frame time at 100
  // fps.
  vela->State_SetBool(velaBool_FrameSync, false);
  starts.clear();
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(60u, starts[1] - starts[0]);
}

}  // namespace
