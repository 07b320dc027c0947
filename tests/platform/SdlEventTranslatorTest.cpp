/*
 * Checks the translation of SDL events for one window into window messages. The messages carry
 * Windows-style virtual keys, Alt-system keys, click kinds and positions in logical pixels. The
 * fixture maps a 2048x1536 window onto a 1024x768 screen, so every window coordinate halves. The
 * translator also tracks held keys and buttons, remembers the character of each key-down for its
 * key-up, and drops events for other windows, touch-made mouse events and any input it does not
 * map.
 */
#include "platform/SdlEventTranslator.h"

#include <gtest/gtest.h>

#include <vector>

#include "SdlEvents.h"
#include "platform/VirtualKeys.h"

namespace {

using platform::SdlEventTranslator;
using platform::WindowMessage;
using platform::WindowMessageType;

// Window id stamped on every test event. Events carrying any other id are expected to be ignored.
constexpr uint32_t kWindow = 7;

SDL_Event Key(bool down, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, bool repeat = false) {
  return testsupport::KeyEvent(kWindow, down, sym, scancode, mod, repeat);
}

SDL_Event Button(bool down, Uint8 button, int x, int y, Uint8 clicks = 1) {
  return testsupport::ButtonEvent(kWindow, down, button, x, y, clicks);
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = kWindow;
  event.window.event = what;
  return event;
}

class SdlEventTranslatorTest : public ::testing::Test {
 protected:
  SdlEventTranslatorTest() : translator(kWindow) {
    // The window is exactly twice the logical size, so the box is {0, 0, 2048, 1536} and the
    // window point (200, 100) becomes (100, 50).
    translator.SetMapping(platform::FitLetterbox(2048, 1536, 1024, 768), 1024, 768);
  }
  // Fails the test whenever the event yields no message, so it is used only for events that must
  // translate.
  WindowMessage Translate(const SDL_Event& event) {
    WindowMessage message;
    EXPECT_TRUE(translator.Translate(event, &message));
    return message;
  }
  SdlEventTranslator translator;
};

TEST_F(SdlEventTranslatorTest, KeysBecomeVirtualKeysAndAltMakesThemSystemKeys) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
    WindowMessageType type;
    int key;
  };
  // The virtual key follows the keycode and not the scancode, so the keycode a on the Q scancode
  // gives 'A'. Either Alt held, Alt itself or F10 alone makes a system key. Left and right Shift
  // or Control fold into one key. GUI with Tab becomes a message of its own. Some keys are
  // expected as raw codes.
  const Case cases[] = {
      {SDLK_a, SDL_SCANCODE_Q, KMOD_NONE, WindowMessageType::KeyDown, 'A'},  // layout follows the keycode
      {SDLK_7, SDL_SCANCODE_7, KMOD_NONE, WindowMessageType::KeyDown, '7'},
      {SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, WindowMessageType::SysKeyDown, platform::VK_F4},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT, WindowMessageType::SysKeyDown, platform::VK_RETURN},
      {SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE, WindowMessageType::SysKeyDown, platform::VK_MENU},
      {SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, WindowMessageType::SysKeyDown, platform::VK_F10},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_NONE, WindowMessageType::KeyDown, platform::VK_SHIFT},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_NONE, WindowMessageType::KeyDown, platform::VK_CONTROL},
      {SDLK_LGUI, SDL_SCANCODE_LGUI, KMOD_NONE, WindowMessageType::KeyDown, platform::VK_LWIN},
      {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LGUI, WindowMessageType::WinTab, platform::VK_TAB},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_NONE, WindowMessageType::KeyDown, 0xBA},
      {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM, WindowMessageType::KeyDown, 0x65},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, WindowMessageType::KeyDown, platform::VK_RETURN},
  };
  for (const Case& c : cases) {
    const WindowMessage message = Translate(Key(true, c.sym, c.scancode, c.mod));
    EXPECT_EQ(c.type, message.type) << c.sym;
    EXPECT_EQ(c.key, message.key) << c.sym;
    // The scan code is passed through unchanged as the SDL scancode number.
    EXPECT_EQ(int(c.scancode), message.scanCode);
  }
  WindowMessage ignored;
  EXPECT_FALSE(translator.Translate(Key(true, SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP), &ignored));
}

TEST_F(SdlEventTranslatorTest, HeldKeysRepeatsAndTheCharacterOfAKey) {
  WindowMessage down = Translate(Key(true, SDLK_e, SDL_SCANCODE_E));
  // The text that SDL reports after the key-down is attached to that message. This two-byte UTF-8
  // text is expected to give character code 0xE9.
  translator.AttachText("\xC3\xA9", &down);
  EXPECT_EQ(0xE9, down.chr);
  EXPECT_TRUE(translator.KeyHeld('E'));
  WindowMessage repeat = Translate(Key(true, SDLK_e, SDL_SCANCODE_E, KMOD_NONE, true));
  EXPECT_TRUE(repeat.repeat);
  translator.AttachText("\xC3\xA9", &repeat);
  const WindowMessage up = Translate(Key(false, SDLK_e, SDL_SCANCODE_E));
  EXPECT_EQ(WindowMessageType::KeyUp, up.type);
  // No text is attached to the key-up, so the character must come from what was stored at its
  // key-down.
  EXPECT_EQ(0xE9, up.chr) << "the key-up carries the character of its key-down";
  EXPECT_FALSE(translator.KeyHeld('E'));

  // Shift stays held while either Shift key is.
  Translate(Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
  // The shared Shift key counts as released only once both physical Shift keys are up.
  Translate(Key(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT));
  Translate(Key(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
  EXPECT_TRUE(translator.KeyHeld(platform::VK_SHIFT));
  Translate(Key(false, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT));
  EXPECT_FALSE(translator.KeyHeld(platform::VK_SHIFT));

  Translate(Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
  // Losing focus drops every held key, because key-ups sent while another window has focus never
  // arrive here.
  Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(translator.KeyHeld(platform::VK_SHIFT)) << "keys released while away never report it";
}

TEST_F(SdlEventTranslatorTest, MouseButtonsClicksAndPositionsInLogicalPixels) {
  WindowMessage message = Translate(Button(true, SDL_BUTTON_LEFT, 200, 100));
  EXPECT_EQ(WindowMessageType::ButtonDown, message.type);
  EXPECT_EQ(platform::VK_LBUTTON, message.key);
  EXPECT_EQ(100, message.x);
  EXPECT_EQ(50, message.y);
  // Click counts 2 and 4 give double clicks and 3 gives a plain down, so the count is taken in
  // pairs. X buttons give no message.
  EXPECT_EQ(WindowMessageType::ButtonDoubleClick, Translate(Button(true, SDL_BUTTON_RIGHT, 0, 0, 2)).type);
  EXPECT_EQ(WindowMessageType::ButtonDown, Translate(Button(true, SDL_BUTTON_RIGHT, 0, 0, 3)).type);
  EXPECT_EQ(WindowMessageType::ButtonDoubleClick, Translate(Button(true, SDL_BUTTON_MIDDLE, 0, 0, 4)).type);
  EXPECT_EQ(platform::VK_MBUTTON, Translate(Button(false, SDL_BUTTON_MIDDLE, 0, 0)).key);
  WindowMessage ignored;
  EXPECT_FALSE(translator.Translate(Button(true, SDL_BUTTON_X1, 0, 0), &ignored));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = kWindow;
  wheel.wheel.y = -2;
  // The flipped direction reverses the sign, so y = -2 becomes a wheel of 2.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  message = Translate(wheel);
  EXPECT_EQ(WindowMessageType::MouseWheel, message.type);
  EXPECT_EQ(2, message.wheel);
  // The wheel event has no position. The last one seen came from the middle-button release at (0,
  // 0).
  EXPECT_EQ(0, message.x) << "at the last known position";
}

TEST_F(SdlEventTranslatorTest, ButtonsAreHeldFromTheirDownToTheirUp) {
  using platform::VK_LBUTTON;
  using platform::VK_MBUTTON;
  using platform::VK_RBUTTON;
  auto held = [this] {
    return std::vector<bool>{translator.KeyHeld(VK_LBUTTON), translator.KeyHeld(VK_RBUTTON),
                             translator.KeyHeld(VK_MBUTTON)};
  };
  Translate(Button(true, SDL_BUTTON_LEFT, 10, 10));
  Translate(Button(true, SDL_BUTTON_RIGHT, 10, 10, 2));  // a double click holds it too
  EXPECT_EQ((std::vector<bool>{true, true, false}), held());
  // A release counts wherever it happens, even far outside the window.
  Translate(Button(false, SDL_BUTTON_LEFT, 5000, -20));  // released far outside
  Translate(Button(true, SDL_BUTTON_MIDDLE, 10, 10));
  EXPECT_EQ((std::vector<bool>{false, true, true}), held());

  // Another window's buttons and touches turned into mouse events are not this window's.
  SDL_Event other = Button(true, SDL_BUTTON_LEFT, 10, 10);
  other.button.windowID = kWindow + 1;
  SDL_Event touch = Button(true, SDL_BUTTON_LEFT, 10, 10);
  // A button event that SDL made from a touch is dropped, just like one for another window, and
  // neither marks the button as held.
  touch.button.which = SDL_TOUCH_MOUSEID;
  WindowMessage ignored;
  for (const SDL_Event& event : {other, touch}) EXPECT_FALSE(translator.Translate(event, &ignored));
  EXPECT_FALSE(translator.KeyHeld(VK_LBUTTON));

  Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_EQ((std::vector<bool>{false, false, false}), held()) << "a release while away may never arrive";
}

TEST_F(SdlEventTranslatorTest, WindowEventsAndOtherWindows) {
  EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)).active);
  EXPECT_FALSE(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)).active);
  EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)).minimized);
  EXPECT_EQ(WindowMessageType::Paint, Translate(WindowEvent(SDL_WINDOWEVENT_EXPOSED)).type);
  EXPECT_EQ(WindowMessageType::Close, Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE)).type);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL_QUIT carries no window id and still becomes Close.
  EXPECT_EQ(WindowMessageType::Close, Translate(quit).type);

  SDL_Event other = WindowEvent(SDL_WINDOWEVENT_CLOSE);
  other.window.windowID = kWindow + 1;
  WindowMessage ignored;
  EXPECT_FALSE(translator.Translate(other, &ignored));
}

}  // namespace
