// The window procedure's handling of closing, mode toggles and focus, driven through the loop.
#include "EngineFixture.h"
#include "platform/VirtualKeys.h"

namespace {

using platform::WindowMessageType;
using WindowLoopTest = EngineFixture;

TEST_F(WindowLoopTest, AltF4AndTheCloseCommandAskTheExitCallback) {
  Initiate();
  // The Alt+F4 system key and the Close message both go through the exit callback; each pass
  // restarts the engine at its end.
  for (WindowMessageType type : {WindowMessageType::SysKeyDown, WindowMessageType::Close}) {
    int asked = 0;
    bool allow = false;
    // The comma expression counts the call, then returns allow.
    OnExit([&] { return ++asked, allow; });
    vela->WindowProc(Message(type, platform::VK_F4));
    EXPECT_EQ(1, asked);
    // Refused: the loop still runs.
    int frames = 0;
    // Returning true on frame 2 ends System_Start, so two frames show the loop carried on after
    // the refusal.
    OnFrame([&] { return ++frames == 2; });
    ASSERT_TRUE(vela->System_Start());
    EXPECT_EQ(2, frames);
    allow = true;
    // Posted, not handled directly, so the message is processed inside the loop; once allowed, the
    // loop ends before its first frame.
    window->Post(Message(type, platform::VK_F4));
    frames = 0;
    OnFrame([&] { return ++frames == 100; });
    ASSERT_TRUE(vela->System_Start());
    EXPECT_EQ(0, frames) << "accepted: the loop ends before any frame";
    vela->System_Finish();
    Initiate();
  }
}

TEST_F(WindowLoopTest, AltF4WithoutAnExitCallbackCloses) {
  Initiate();
  // With no exit callback, the F4 message alone ends the loop with no frames run.
  window->Post(Message(WindowMessageType::SysKeyDown, platform::VK_F4));
  int frames = 0;
  OnFrame([&] { return ++frames == 100; });
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(0, frames);
}

TEST_F(WindowLoopTest, AltEnterTogglesUnlessBeforeToggleVetoes) {
  Initiate();
  int after = 0;
  bool allow = false;
  OnBeforeToggle([&] { return allow; });
  OnAfterToggle([&] { return ++after, false; });
  // While BeforeToggle refuses, the handler returns 0 and AfterToggle never runs; once it allows,
  // the result is 1 and AfterToggle runs once.
  EXPECT_EQ(0, vela->WindowProc(Message(WindowMessageType::SysKeyDown, platform::VK_RETURN)));
  EXPECT_FALSE(vela->State_GetBool(velaBool_Windowed));
  EXPECT_EQ(0, after);
  allow = true;
  EXPECT_EQ(1, vela->WindowProc(Message(WindowMessageType::SysKeyDown, platform::VK_RETURN)));
  EXPECT_TRUE(vela->State_GetBool(velaBool_Windowed));
  EXPECT_TRUE(window->Windowed());
  EXPECT_EQ(1, after);
  EXPECT_FALSE(vela->Input_PollEvent(nullptr)) << "the chord is no key event";
}

// The chord cannot be passed on to the desktop, so nothing may wait to undo the switch: the game
// stays windowed when the user comes back.
TEST_F(WindowLoopTest, WinTabWhileAWindowsKeyIsHeldLeavesFullScreenWithNothingPending) {
  Initiate();
  // The held left Windows key is what this case turns on; the activation messages then arrive at
  // the clock times given.
  window->held[platform::VK_LWIN] = true;
  platform::WindowMessage inactive = Message(WindowMessageType::Activate);
  platform::WindowMessage active = inactive;
  active.active = true;
  const uint32_t t0 = clock->Milliseconds();
  window->Post(Message(WindowMessageType::WinTab, platform::VK_TAB), t0 + 100);
  window->Post(inactive, t0 + 200);
  window->Post(active, t0 + 1000);
  window->Post(inactive, t0 + 1500);
  window->Post(active, t0 + 2000);
  bool windowedWhileAway = false;
  bool fullScreenAgain = false;
  OnFrame([&] {
    // windowedWhileAway samples the mode between the chord and the return; fullScreenAgain notes
    // any frame after the chord that is full screen.
    if (clock->Milliseconds() > t0 + 150 && clock->Milliseconds() < t0 + 1000) windowedWhileAway = window->Windowed();
    if (clock->Milliseconds() > t0 + 150) fullScreenAgain |= !window->Windowed();
    return clock->Milliseconds() > t0 + 4000;
  });
  // Frames keep running while the window is inactive, so both flags are sampled across the whole 4
  // seconds.
  vela->State_SetBool(velaBool_RunUnfocused, true);
  ASSERT_TRUE(vela->System_Start());
  EXPECT_TRUE(windowedWhileAway);
  EXPECT_FALSE(fullScreenAgain) << "nothing brings full screen back by itself";
  EXPECT_TRUE(vela->State_GetBool(velaBool_Windowed));
}

TEST_F(WindowLoopTest, WinTabAfterTheKeysAreUpStaysFullScreenAndWindowedModeIgnoresIt) {
  Initiate();
  const int applied = window->ApplyCount();
  int swallowed = -1, passed = -1;
  OnFrame([&] {
    swallowed = vela->WindowProc(Message(WindowMessageType::WinTab, platform::VK_TAB));
    EXPECT_FALSE(vela->State_GetBool(velaBool_Windowed));
    // With the keys up, the engine leaves full screen and returns at once, which is two applies;
    // the chord is handled (returns 1) and queues no input.
    EXPECT_EQ(applied + 2, window->ApplyCount()) << "out and straight back in";
    EXPECT_FALSE(vela->Input_PollEvent(nullptr));

    // In windowed mode the chord is passed on: the handler returns 0 and a Tab key event is
    // queued.
    vela->State_SetBool(velaBool_Windowed, true);
    passed = vela->WindowProc(Message(WindowMessageType::WinTab, platform::VK_TAB));
    velaInputRecord tab;
    EXPECT_TRUE(vela->Input_PollEvent(&tab));
    EXPECT_EQ(platform::VK_TAB, tab.key);
    return true;
  });
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(1, swallowed);
  EXPECT_EQ(0, passed);
}

TEST_F(WindowLoopTest, PaintRendersOnlyInWindowedMode) {
  Initiate();
  int renders = 0;
  OnRender([&] { return ++renders, false; });
  // In full screen, Paint calls no render callback; once windowed, it calls it once.
  vela->WindowProc(Message(WindowMessageType::Paint));
  EXPECT_EQ(0, renders);
  vela->State_SetBool(velaBool_Windowed, true);
  vela->WindowProc(Message(WindowMessageType::Paint));
  EXPECT_EQ(1, renders);
}

TEST_F(WindowLoopTest, CursorIsHiddenOverTheActiveWindowWhenAsked) {
  Initiate();
  // The fixture reports the mouse over the window; by default the cursor is hidden, so no cursor
  // is shown.
  window->cursorInside = true;
  int frames = 0;
  OnFrame([&] { return ++frames == 1; });
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(nullptr, window->ShownCursor());
  EXPECT_TRUE(vela->Input_MouseInWindow());

  // With hiding off, the window shows its arrow cursor.
  vela->State_SetBool(velaBool_HideCursor, false);
  frames = 0;
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(window->ArrowCursor(), window->ShownCursor());

  int custom = 0;
  // A cursor set through System_SetCursor is shown by that same pointer.
  vela->System_SetCursor(&custom);
  frames = 0;
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(&custom, window->ShownCursor());
}

}  // namespace
