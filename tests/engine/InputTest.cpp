/*
 * Window messages posted to the test window turn into the engine's per-frame key state, last key
 * and character, mouse position and queued input events. The fixture initiates the engine and each
 * test posts messages. RunFrame then runs one main-loop pass in which those messages are taken
 * before the frame function checks the results.
 */
#include "EngineFixture.h"
#include "platform/VirtualKeys.h"

namespace {

using platform::WindowMessageType;

class InputTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Initiate();
  }
  // Runs one frame: the messages posted so far are taken first.
  void RunFrame(std::function<void()> inFrame) {
    // Returning true ends the loop after this one frame.
    OnFrame([&] {
      inFrame();
      return true;
    });
    ASSERT_TRUE(vela->System_Start());
  }
};

// A key-down without repeat presses W, and both downs are queued, the second flagged as a repeat.
// A lone repeat in the next frame doesn't press W, yet W stays the last key.
TEST_F(InputTest, HeldKeyIsPressedForOneFrameAndRepeatsOnlyQueue) {
  window->PostKey(WindowMessageType::KeyDown, 'W', false, 'w');
  window->PostKey(WindowMessageType::KeyDown, 'W', true, 'w');
  RunFrame([&] {
    EXPECT_TRUE(vela->Input_KeyPressed('W'));
    EXPECT_FALSE(vela->Input_KeyReleased('W'));
    EXPECT_EQ('W', vela->Input_LastKey());
    EXPECT_EQ('w', vela->Input_LastChar());
    velaInputRecord first, second;
    ASSERT_TRUE(vela->Input_PollEvent(&first));
    ASSERT_TRUE(vela->Input_PollEvent(&second));
    EXPECT_EQ(INPUT_KEYDOWN, first.type);
    EXPECT_EQ(0, first.flags & INPUT_REPEAT);
    EXPECT_EQ(INPUT_REPEAT, second.flags & INPUT_REPEAT);
    EXPECT_FALSE(vela->Input_PollEvent(&second));
  });
  window->PostKey(WindowMessageType::KeyDown, 'W', true, 'w');
  RunFrame([&] {
    EXPECT_FALSE(vela->Input_KeyPressed('W')) << "an auto-repeat does not press again";
    EXPECT_EQ('W', vela->Input_LastKey());
  });
  window->PostKey(WindowMessageType::KeyUp, 'W');
  RunFrame([&] {
    EXPECT_TRUE(vela->Input_KeyReleased('W'));
    EXPECT_EQ(0, vela->Input_LastKey()) << "key-ups are not the last key";
  });
}

// The Windows key-down never reaches the queue; only its key-up does.
TEST_F(InputTest, WindowsKeyDownIsDroppedButItsKeyUpArrives) {
  window->PostKey(WindowMessageType::KeyDown, platform::VK_LWIN);
  window->PostKey(WindowMessageType::KeyUp, platform::VK_LWIN);
  RunFrame([&] {
    velaInputRecord event;
    ASSERT_TRUE(vela->Input_PollEvent(&event));
    EXPECT_EQ(INPUT_KEYUP, event.type);
    EXPECT_FALSE(vela->Input_PollEvent(&event));
  });
}

// held and toggled are what the window reports; shift, alt, caps lock and num lock become flags on
// the event.
TEST_F(InputTest, ModifiersAndTogglesBecomeFlags) {
  window->held[platform::VK_SHIFT] = true;
  window->held[platform::VK_MENU] = true;
  window->toggled[platform::VK_CAPITAL] = true;
  window->toggled[platform::VK_NUMLOCK] = true;
  window->PostKey(WindowMessageType::KeyDown, 'Q');
  RunFrame([&] {
    velaInputRecord event;
    ASSERT_TRUE(vela->Input_PollEvent(&event));
    EXPECT_EQ(INPUT_SHIFT | INPUT_ALT | INPUT_CAPSLOCK | INPUT_NUMLOCK, event.flags);
    EXPECT_TRUE(vela->Input_GetKeyState(platform::VK_SHIFT));
    EXPECT_FALSE(vela->Input_GetKeyState(platform::VK_CONTROL));
  });
}

// 900 clamps to 799, one below the 800 screen width, and -5 clamps to 0.
TEST_F(InputTest, MousePositionsAreClampedToTheScreen) {
  window->PostMouse(WindowMessageType::MouseMove, 0, 900, -5);
  RunFrame([&] {
    float x = 0, y = 0;
    vela->Input_ReadMouse(&x, &y);
    EXPECT_EQ(799.0f, x);
    EXPECT_EQ(0.0f, y);
  });
}

// The button-up at 2000, -300 lies outside the window, so its event carries the last inside
// position 120, 80 rather than clamped values, and the capture ends.
TEST_F(InputTest, ButtonsCaptureTheMouseAndReleaseReportsTheLastInsidePosition) {
  window->PostMouse(WindowMessageType::MouseMove, 0, 120, 80);
  window->PostMouse(WindowMessageType::ButtonDown, platform::VK_LBUTTON, 120, 80);
  RunFrame([&] {
    EXPECT_TRUE(vela->Input_KeyPressed(platform::VK_LBUTTON));
    EXPECT_EQ(platform::VK_LBUTTON, vela->Input_LastKey());
    EXPECT_TRUE(window->Captured());
    EXPECT_TRUE(vela->Input_MouseInWindow()) << "a captured mouse counts as over the window";
  });
  window->PostMouse(WindowMessageType::ButtonUp, platform::VK_LBUTTON, 2000, -300);
  RunFrame([&] {
    EXPECT_TRUE(vela->Input_KeyReleased(platform::VK_LBUTTON));
    EXPECT_FALSE(window->Captured());
    velaInputRecord up;
    ASSERT_TRUE(vela->Input_PollEvent(&up));
    EXPECT_EQ(INPUT_MBUTTONUP, up.type);
    EXPECT_EQ(120.0f, up.x);
    EXPECT_EQ(80.0f, up.y);
  });
}

// A double click counts as a new press and queues a button-down with the repeat flag.
TEST_F(InputTest, DoubleClickPressesTheButtonWithTheRepeatFlag) {
  window->PostMouse(WindowMessageType::ButtonDoubleClick, platform::VK_RBUTTON, 10, 10);
  RunFrame([&] {
    EXPECT_TRUE(vela->Input_KeyPressed(platform::VK_RBUTTON));
    velaInputRecord event;
    ASSERT_TRUE(vela->Input_PollEvent(&event));
    EXPECT_EQ(INPUT_MBUTTONDOWN, event.type);
    EXPECT_EQ(INPUT_REPEAT, event.flags & INPUT_REPEAT);
  });
}

// Wheel steps of 2 and -1 give a delta of 1 for the frame, while the first queued event keeps its
// own 2. The next frame starts from 0.
TEST_F(InputTest, WheelStepsAddUpWithinAFrame) {
  platform::WindowMessage wheel = Message(WindowMessageType::MouseWheel);
  wheel.wheel = 2;
  window->Post(wheel);
  wheel.wheel = -1;
  window->Post(wheel);
  RunFrame([&] {
    EXPECT_EQ(1, vela->Input_WheelDelta());
    velaInputRecord event;
    ASSERT_TRUE(vela->Input_PollEvent(&event));
    EXPECT_EQ(INPUT_MOUSEWHEEL, event.type);
    EXPECT_EQ(0, event.key);
    EXPECT_EQ(2, event.wheel);
  });
  RunFrame([&] { EXPECT_EQ(0, vela->Input_WheelDelta()); });
}

// Codes below 0 or from 256 up are refused, and their name is ?.
TEST_F(InputTest, KeyCodesOutsideTheTableAreRefused) {
  EXPECT_FALSE(vela->Input_KeyPressed(256));
  EXPECT_FALSE(vela->Input_KeyReleased(-1));
  EXPECT_FALSE(vela->Input_GetKeyState(1000));
  EXPECT_STREQ("?", vela->Input_KeyName(256));
  EXPECT_STREQ("?", vela->Input_KeyName(-3));
}

// Key names need only an acquired engine, not System_Initiate; codes without a name give ?.
TEST(KeyNames, NamedAndUnnamedCodes) {
  VELA* vela = velaAcquire(VELA_VERSION);
  const std::pair<int, const char*> cases[] = {
      {0x70, "F1"}, {0x7B, "F12"}, {0x0A, "?"}, {0x41, "A"}, {0x5A, "Z"}, {0x30, "0"}, {0x65, "NumPad 5"},
      {0x01, "Left Mouse Button"}, {0xDE, "Apostrophe"}, {0x6C, "?"}, {0xFF, "?"}, {0xC0, "Grave"},
      {0x5B, "Left Win"},
  };
  for (const auto& [key, name] : cases) EXPECT_STREQ(name, vela->Input_KeyName(key)) << key;
  vela->System_Release();
}

}  // namespace
