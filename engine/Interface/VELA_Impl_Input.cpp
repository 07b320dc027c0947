/*
 * Turns platform input into the engine's input state. BuildInputEvent fills one velaInputRecord
 * per event and queues it in events_. It also updates keyTable_, the last key and character, the
 * mouse position and the wheel total that the Input_ queries read. keyTable_ holds per-frame bits,
 * 0x1 for pressed and 0x2 for released, until ClearInputQueue zeroes them along with the queue and
 * counters. Input_PollEvent drains events_ oldest first.
 */
#include <algorithm>

#include "engine/Interface/VELA_Impl.h"
#include "engine/Interface/velaKeyNames.h"
#include "platform/VirtualKeys.h"

namespace {

// keyTable_ is indexed 0 to 255; any other code reads as never pressed or released.
bool ValidKey(int key) { return key >= 0 && key < 256; }

}  // namespace

void VELA_Impl::BuildInputEvent(int key, int type, int /*scanCode*/, int flags, int x, int y, int chr) {
  velaInputRecord record;
  record.type = type;
  platform::Window& window = *services_.window;
  switch (type) {
    case INPUT_KEYDOWN:
      // An auto-repeat still queues an event but does not count as a new press.
      if (!(flags & INPUT_REPEAT) && ValidKey(key)) keyTable_[key] |= 0x1;
      record.key = key;
      record.chr = chr;
      break;
    case INPUT_KEYUP:
      if (ValidKey(key)) keyTable_[key] |= 0x2;
      record.key = key;
      record.chr = chr;
      break;
    case INPUT_MOUSEWHEEL:
      record.wheel = key;
      break;
    case INPUT_MBUTTONDOWN:
      record.key = key;
      if (ValidKey(key)) keyTable_[key] |= 0x1;
      // Capture keeps the button-up coming if the mouse leaves the window mid-drag, and captured_
      // keeps mouseOver_ true meanwhile.
      window.CaptureMouse(true);
      captured_ = true;
      break;
    case INPUT_MBUTTONUP:
      record.key = key;
      if (ValidKey(key)) keyTable_[key] |= 0x2;
      window.CaptureMouse(false);
      // A release outside the window is reported where the mouse last was inside it.
      Input_MoveMouse(mouseX_, mouseY_);
      x = int(mouseX_);
      y = int(mouseY_);
      captured_ = false;
      break;
    default:
      record.key = key;
      break;
  }

  if (window.KeyHeld(platform::VK_SHIFT)) flags |= INPUT_SHIFT;
  if (window.KeyHeld(platform::VK_CONTROL)) flags |= INPUT_CTRL;
  if (window.KeyHeld(platform::VK_MENU)) flags |= INPUT_ALT;
  if (window.KeyToggled(platform::VK_CAPITAL)) flags |= INPUT_CAPSLOCK;
  if (window.KeyToggled(platform::VK_SCROLL)) flags |= INPUT_SCROLLLOCK;
  if (window.KeyToggled(platform::VK_NUMLOCK)) flags |= INPUT_NUMLOCK;
  record.flags = flags;

  // An x of -1 means no position came with the event, so the last known position is used.
  // Otherwise coordinates are clamped to the screen, e.g. x=900 on an 800-wide screen gives 799.
  if (x == -1) {
    record.x = mouseX_;
    record.y = mouseY_;
  } else {
    record.x = float(std::clamp(x, 0, std::max(0, screenWidth_ - 1)));
    record.y = float(std::clamp(y, 0, std::max(0, screenHeight_ - 1)));
  }
  events_.push_back(record);

  if (type == INPUT_KEYDOWN || type == INPUT_MBUTTONDOWN) {
    lastKey_ = record.key;
    lastChar_ = record.chr;
  } else if (type == INPUT_MOUSEMOVE) {
    mouseX_ = record.x;
    mouseY_ = record.y;
  } else if (type == INPUT_MOUSEWHEEL) {
    wheel_ += record.wheel;
  }
}

void VELA_Impl::UpdateMouseOver() {
  int x = 0, y = 0;
  // The cursor counts as over the window while captured, even if CursorPosition reports it
  // outside.
  mouseOver_ = services_.window->CursorPosition(&x, &y) || captured_;
}

void VELA_Impl::ClearInputQueue() {
  keyTable_.fill(0);
  events_.clear();
  lastKey_ = 0;
  lastChar_ = 0;
  wheel_ = 0;
}

void VELA_Impl::InitInput() {
  int x = 0, y = 0;
  services_.window->CursorPosition(&x, &y);
  mouseX_ = float(x);
  mouseY_ = float(y);
  keyTable_.fill(0);
}

void VELA_Impl::Input_ReadMouse(float* x, float* y) {
  if (x) *x = mouseX_;
  if (y) *y = mouseY_;
}

void VELA_Impl::Input_MoveMouse(float x, float y) {
  if (HasWindow()) services_.window->WarpMouse(int(x), int(y));
}

int VELA_Impl::Input_WheelDelta() { return wheel_; }

bool VELA_Impl::Input_MouseInWindow() { return mouseOver_; }

bool VELA_Impl::Input_KeyPressed(int key) { return ValidKey(key) && (keyTable_[key] & 0x1); }

bool VELA_Impl::Input_KeyReleased(int key) { return ValidKey(key) && (keyTable_[key] & 0x2); }

// Unlike Input_KeyPressed, this asks the window for the live key state instead of this frame's
// table.
bool VELA_Impl::Input_GetKeyState(int key) { return ValidKey(key) && services_.window->KeyHeld(key); }

const char* VELA_Impl::Input_KeyName(int key) { return velaKeyName(key); }

int VELA_Impl::Input_LastKey() { return lastKey_; }

int VELA_Impl::Input_LastChar() { return lastChar_; }

bool VELA_Impl::Input_PollEvent(velaInputRecord* event) {
  if (events_.empty()) return false;
  if (event) *event = events_.front();
  events_.pop_front();
  return true;
}
