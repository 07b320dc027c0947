// Input end to end: SDL events pushed into a real SDL window (headless through the offscreen
// driver) reach the engine's input operations through the event translator and the window
// procedure, one engine frame at a time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "PinLibraries.h"
#include "SdlEvents.h"
#include "engine/Interface/VELA_Impl.h"
#include "platform/VirtualKeys.h"

namespace {

// Drives the engine's input operations with SDL events pushed at the fixture's window, one engine
// frame per RunFrame call. RunFrame stores a body in g_inFrame and calls System_Start; the frame
// function RunOneFrame runs that body once and returns true, which ends System_Start. Events
// pushed before RunFrame are therefore pumped in that frame, and the body checks key state, the
// last key or character, the mouse, and the queued records that Drain collects. Every event helper
// stamps the window id taken in SetUp. TearDown clears the body and SDL's global modifier state,
// so neither carries into the next test.
std::function<void()> g_inFrame;

// Returning true stops the main loop after this single frame, so each RunFrame is exactly one
// engine frame.
bool RunOneFrame() {
  if (g_inFrame) g_inFrame();
  return true;
}

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An overwrite flag of 0 keeps a video driver that the environment already chose.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
    vela->State_SetBool(velaBool_Windowed, true);
    vela->State_SetBool(velaBool_RunUnfocused, true);
    // The frame function must be set before System_Initiate, which is where the window is created.
    vela->State_SetFunc(velaFunc_Frame, RunOneFrame);
    ASSERT_TRUE(vela->System_Initiate()) << vela->System_GetLastError();
    testsupport::PinLoadedLibraries();
    // Each helper writes this id into the events it pushes.
    windowId = SDL_GetWindowID(static_cast<SDL_Window*>(vela->State_GetWindow(velaHwnd_Window)));
    RunFrame([] {});  // the window's own start-up events
  }
  void TearDown() override {
    // SDL_SetModState changes SDL's global state; ModifiersAndTogglesBecomeFlags turns caps lock
    // and num lock on, and they would otherwise stay on for later tests.
    SDL_SetModState(KMOD_NONE);
    // Drops the body so that no lambda holding references to this test outlives it.
    g_inFrame = nullptr;
    vela->System_Release();
  }

  void RunFrame(std::function<void()> inFrame) {
    g_inFrame = std::move(inFrame);
    ASSERT_TRUE(vela->System_Start());
  }
  // Input_PollEvent hands out the frame's records in order until it returns false.
  std::vector<velaInputRecord> Drain() {
    std::vector<velaInputRecord> events;
    velaInputRecord event;
    while (vela->Input_PollEvent(&event)) events.push_back(event);
    return events;
  }

  void Key(bool down, SDL_Keycode sym, SDL_Scancode scancode, const char* text = nullptr, bool repeat = false,
           Uint16 mod = KMOD_NONE) {
    SDL_Event event = testsupport::KeyEvent(windowId, down, sym, scancode, mod, repeat);
    ASSERT_EQ(1, SDL_PushEvent(&event));
    // The text event is pushed after its key event. strncpy leaves at least the last byte as the
    // zero from value-initialisation, so the text stays terminated.
    if (text) {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      typed.text.windowID = windowId;
      std::strncpy(typed.text.text, text, sizeof(typed.text.text) - 1);
      ASSERT_EQ(1, SDL_PushEvent(&typed));
    }
  }
  void Motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(1, SDL_PushEvent(&event));
  }
  void Button(bool down, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event event = testsupport::ButtonEvent(windowId, down, button, x, y, clicks);
    ASSERT_EQ(1, SDL_PushEvent(&event));
  }
  void Wheel(int steps) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.y = steps;
    ASSERT_EQ(1, SDL_PushEvent(&event));
  }

  VELA_Impl* vela = nullptr;
  Uint32 windowId = 0;
};

TEST_F(SdlInputTest, AHeldKeyIsPressedForOneFrameAndItsRepeatsOnlyQueue) {
  Key(true, SDLK_w, SDL_SCANCODE_W, "w");
  // The repeat is queued as a second record flagged INPUT_REPEAT, but it does not count as a new
  // press.
  Key(true, SDLK_w, SDL_SCANCODE_W, "w", true);
  RunFrame([&] {
    EXPECT_TRUE(vela->Input_KeyPressed('W'));
    EXPECT_TRUE(vela->Input_GetKeyState('W'));
    EXPECT_EQ('W', vela->Input_LastKey());
    EXPECT_EQ('w', vela->Input_LastChar());
    const std::vector<velaInputRecord> events = Drain();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(0, events[0].flags & INPUT_REPEAT);
    EXPECT_EQ(INPUT_REPEAT, events[1].flags & INPUT_REPEAT);
  });
  Key(true, SDLK_w, SDL_SCANCODE_W, "w", true);
  RunFrame([&] { EXPECT_FALSE(vela->Input_KeyPressed('W')) << "a repeat does not press again"; });
  Key(false, SDLK_w, SDL_SCANCODE_W);
  RunFrame([&] {
    EXPECT_TRUE(vela->Input_KeyReleased('W'));
    EXPECT_FALSE(vela->Input_GetKeyState('W'));
  });
}

TEST_F(SdlInputTest, TypedTextBecomesCodePageCharactersOfItsOwnKey) {
  Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);  // no text of its own: the next key's text is not its
  Key(true, SDLK_a, SDL_SCANCODE_A, "A");
  Key(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
  Key(true, SDLK_e, SDL_SCANCODE_E, "\xC3\xA9");  // é
  RunFrame([&] {
    // The two UTF-8 bytes of é arrive as the single code-page character 0xE9.
    EXPECT_EQ(0xE9, vela->Input_LastChar());
    const std::vector<velaInputRecord> events = Drain();
    // The four records are shift down, A down, shift up and E down; text events add no records of
    // their own.
    ASSERT_EQ(4u, events.size());
    EXPECT_EQ(platform::VK_SHIFT, events[0].key);
    EXPECT_EQ(0, events[0].chr);
    EXPECT_EQ('A', events[1].chr);
    // The A event was pushed with no modifiers, so this flag comes from the shift key held earlier
    // in the same queue.
    EXPECT_EQ(INPUT_SHIFT, events[1].flags & INPUT_SHIFT);
    EXPECT_EQ(INPUT_KEYUP, events[2].type);
    EXPECT_EQ('E', events[3].key);
    EXPECT_EQ(0xE9, events[3].chr);
    // Shift was released before E, so E carries no shift flag.
    EXPECT_EQ(0, events[3].flags & INPUT_SHIFT);
  });
}

TEST_F(SdlInputTest, EditingKeysCarryTheirControlCharacters) {
  // No text event follows these keys; their characters come from the key itself.
  const struct {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    int chr;
  } cases[] = {{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
               {SDLK_TAB, SDL_SCANCODE_TAB, 9},
               {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
               {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
               {SDLK_LEFT, SDL_SCANCODE_LEFT, 0}};
  for (const auto& c : cases) {
    Key(true, c.sym, c.scancode);
    RunFrame([&] { EXPECT_EQ(c.chr, vela->Input_LastChar()) << c.sym; });
    Key(false, c.sym, c.scancode);
    // Releasing the key and running an empty frame means each case starts with no key held.
    RunFrame([] {});
  }
}

TEST_F(SdlInputTest, ModifiersAndTogglesBecomeFlags) {
  // Caps lock and num lock are read from SDL's global modifier state; the pushed events carry only
  // control and alt.
  SDL_SetModState(static_cast<SDL_Keymod>(KMOD_CAPS | KMOD_NUM));
  Key(true, SDLK_RCTRL, SDL_SCANCODE_RCTRL);
  Key(true, SDLK_LALT, SDL_SCANCODE_LALT, nullptr, false, KMOD_RCTRL);
  Key(true, SDLK_q, SDL_SCANCODE_Q, nullptr, false, KMOD_RCTRL | KMOD_LALT);
  RunFrame([&] {
    const std::vector<velaInputRecord> events = Drain();
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ('Q', events[2].key);
    // Exact equality: right control and left alt become the side-less CTRL and ALT flags, and no
    // shift or repeat flag appears.
    EXPECT_EQ(INPUT_CTRL | INPUT_ALT | INPUT_CAPSLOCK | INPUT_NUMLOCK, events[2].flags);
    EXPECT_TRUE(vela->Input_KeyPressed(platform::VK_MENU));
    EXPECT_TRUE(vela->Input_GetKeyState(platform::VK_CONTROL));
  });
}

TEST_F(SdlInputTest, ButtonsDoubleClicksAndTheReleasePosition) {
  Motion(120, 80);
  Button(true, SDL_BUTTON_LEFT, 120, 80);
  RunFrame([&] {
    EXPECT_TRUE(vela->Input_KeyPressed(platform::VK_LBUTTON));
    EXPECT_EQ(platform::VK_LBUTTON, vela->Input_LastKey());
  });
  // Released far outside: reported where the mouse last was inside the window.
  Button(false, SDL_BUTTON_LEFT, 2000, -300);
  RunFrame([&] {
    EXPECT_TRUE(vela->Input_KeyReleased(platform::VK_LBUTTON));
    const std::vector<velaInputRecord> events = Drain();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(INPUT_MBUTTONUP, events[0].type);
    // These are the coordinates of the earlier motion, the last position inside the window.
    EXPECT_EQ(120.0f, events[0].x);
    EXPECT_EQ(80.0f, events[0].y);
  });
  Button(true, SDL_BUTTON_RIGHT, 10, 10, 1);
  Button(false, SDL_BUTTON_RIGHT, 10, 10, 1);
  // clicks = 2 marks this press as the second of a pair. The records are the first press, its
  // release, then this press, which carries INPUT_REPEAT.
  Button(true, SDL_BUTTON_RIGHT, 10, 10, 2);
  RunFrame([&] {
    EXPECT_TRUE(vela->Input_KeyPressed(platform::VK_RBUTTON));
    const std::vector<velaInputRecord> events = Drain();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(0, events[0].flags & INPUT_REPEAT);
    EXPECT_EQ(INPUT_MBUTTONDOWN, events[2].type);
    EXPECT_EQ(INPUT_REPEAT, events[2].flags & INPUT_REPEAT) << "the second click of a pair";
  });
}

TEST_F(SdlInputTest, AButtonStaysHeldFromItsPressToItsRelease) {
  // Pushed events never reach SDL's own button state: the held state follows the pumped events.
  Button(true, SDL_BUTTON_LEFT, 50, 50);
  RunFrame([&] { EXPECT_TRUE(vela->Input_GetKeyState(platform::VK_LBUTTON)); });
  Motion(60, 60);
  RunFrame([&] {
    EXPECT_FALSE(vela->Input_KeyPressed(platform::VK_LBUTTON));
    // No new button event came, yet the button still counts as held.
    EXPECT_TRUE(vela->Input_GetKeyState(platform::VK_LBUTTON)) << "still held a frame later";
    EXPECT_FALSE(vela->Input_GetKeyState(platform::VK_RBUTTON));
  });
  Button(false, SDL_BUTTON_LEFT, 60, 60);
  // A release and a press of different buttons in one frame are tracked separately.
  Button(true, SDL_BUTTON_RIGHT, 60, 60);
  RunFrame([&] {
    EXPECT_TRUE(vela->Input_KeyReleased(platform::VK_LBUTTON));
    EXPECT_FALSE(vela->Input_GetKeyState(platform::VK_LBUTTON));
    EXPECT_TRUE(vela->Input_GetKeyState(platform::VK_RBUTTON));
  });
  Button(false, SDL_BUTTON_RIGHT, 60, 60);
  RunFrame([&] { EXPECT_FALSE(vela->Input_GetKeyState(platform::VK_RBUTTON)); });
}

TEST_F(SdlInputTest, PositionsAreClampedAndTheQueueLastsOneFrame) {
  // 900,700 lies beyond the 800x600 screen and is clamped to its last pixel, 799,599.
  Motion(900, 700);
  Wheel(2);
  Wheel(-1);
  RunFrame([&] {
    float x = 0, y = 0;
    vela->Input_ReadMouse(&x, &y);
    EXPECT_EQ(799.0f, x);
    EXPECT_EQ(599.0f, y);
    // The wheel delta sums the frame's steps, 2 + -1 = 1, while the records keep each step on its
    // own.
    EXPECT_EQ(1, vela->Input_WheelDelta());
    const std::vector<velaInputRecord> events = Drain();
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(INPUT_MOUSEMOVE, events[0].type);
    EXPECT_EQ(INPUT_MOUSEWHEEL, events[1].type);
    EXPECT_EQ(2, events[1].wheel);
    EXPECT_EQ(-1, events[2].wheel);
  });
  Wheel(1);
  RunFrame([] {});
  // The wheel event was handled in the frame before; this frame sees an empty queue and a delta of
  // 0, so both reset every frame.
  RunFrame([&] {
    velaInputRecord event;
    EXPECT_FALSE(vela->Input_PollEvent(&event)) << "the frame's events were cleared";
    EXPECT_EQ(0, vela->Input_WheelDelta());
  });
}

TEST_F(SdlInputTest, MouseWarpsAndMovesMapThroughTheLetterbox) {
  // Full screen on the offscreen driver's 1024x768 desktop: the 800x600 screen is scaled by 1.28.
  vela->State_SetBool(velaBool_Windowed, false);
  // The switch to full screen takes effect in this frame, after which the window fills the
  // desktop.
  RunFrame([] {});
  int width = 0, height = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(vela->State_GetWindow(velaHwnd_Window)), &width, &height);
  ASSERT_EQ(1024, width);
  ASSERT_EQ(768, height);

  vela->Input_MoveMouse(100.7f, 50.2f);
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  // 100.7 falls in logical pixel 100, whose centre is 100.5 * 1.28 = 128.64, truncated to 128; for
  // y, 50.5 * 1.28 = 64.64 gives 64.
  EXPECT_EQ(128, x) << "the centre of logical pixel 100";
  EXPECT_EQ(64, y);

  // The desktop reports the cursor where it went; the engine reads it in logical pixels.
  Motion(x, y);
  RunFrame([] {});
  float lx = 0, ly = 0;
  vela->Input_ReadMouse(&lx, &ly);
  // Mapped back, 128 / 1.28 = 100 and 64 / 1.28 = 50.
  EXPECT_EQ(100.0f, lx);
  EXPECT_EQ(50.0f, ly);
}

}  // namespace
