/*
 * Maps one window's SDL events onto engine window messages and keeps the state those messages need
 * between events: the last mouse position in logical pixels, the virtual key each physical key
 * holds, and the character each virtual key last produced. Translate resets the message, drops
 * events addressed to other windows, and hands keys and window events to helpers. AttachText runs
 * after a key down whose text event followed it, and records the character so the matching key up
 * repeats it. Positions are converted through the letterbox and logical size stored by SetMapping.
 */
#include "platform/SdlEventTranslator.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/SdlKeyMap.h"

namespace platform {

namespace {

// Only these three buttons have virtual keys; any other button gives 0, and Translate drops its
// event.
int ButtonKey(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    default: return 0;
  }
}

// The keys whose character the system's key translation gives although no text event follows
// them: their virtual keys are their characters.
int ControlCharacter(int vk) {
  // Backspace, Tab, Enter and Escape map to themselves; every other key gives 0 until text arrives
  // for it.
  return vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE ? vk : 0;
}

}  // namespace

SdlEventTranslator::SdlEventTranslator(uint32_t windowId) : windowId_(windowId) {}

void SdlEventTranslator::SetMapping(const Letterbox& box, int logicalWidth, int logicalHeight) {
  box_ = box;
  logicalWidth_ = logicalWidth;
  logicalHeight_ = logicalHeight;
}

void SdlEventTranslator::ToLogical(int wx, int wy, int* lx, int* ly) const {
  WindowToLogical(box_, logicalWidth_, logicalHeight_, wx, wy, lx, ly);
}

void SdlEventTranslator::ToWindow(int lx, int ly, int* wx, int* wy) const {
  LogicalToWindow(box_, logicalWidth_, logicalHeight_, lx, ly, wx, wy);
}

bool SdlEventTranslator::KeyHeld(int virtualKey) const {
  // Slots store a byte and 0 means up, so only 1..255 can be held. Every scancode slot is
  // searched, so VK_SHIFT stays held while either Shift is down.
  if (virtualKey <= 0 || virtualKey >= 256) return false;
  return std::find(heldKeys_.begin(), heldKeys_.end(), uint8_t(virtualKey)) != heldKeys_.end();
}

bool SdlEventTranslator::Translate(const SDL_Event& event, WindowMessage* message) {
  *message = WindowMessage();
  switch (event.type) {
    // A quit belongs to no window, so it passes without the window id check.
    case SDL_QUIT:
      message->type = WindowMessageType::Close;
      return true;
    case SDL_WINDOWEVENT:
      return event.window.windowID == windowId_ && TranslateWindowEvent(event.window, message);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID == windowId_ && TranslateKey(event.key, event.type == SDL_KEYDOWN, message);
    case SDL_MOUSEMOTION:
      if (event.motion.windowID != windowId_) return false;
      message->type = WindowMessageType::MouseMove;
      ToLogical(event.motion.x, event.motion.y, &mouseX_, &mouseY_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& button = event.button;
      // Mouse events that SDL makes from touches are dropped.
      if (button.windowID != windowId_ || button.which == SDL_TOUCH_MOUSEID) return false;
      message->key = ButtonKey(button.button);
      if (message->key == 0) return false;
      ToLogical(button.x, button.y, &mouseX_, &mouseY_);
      if (event.type == SDL_MOUSEBUTTONUP)
        message->type = WindowMessageType::ButtonUp;
      else if (button.clicks >= 2 && button.clicks % 2 == 0)
        message->type = WindowMessageType::ButtonDoubleClick;
      else
        message->type = WindowMessageType::ButtonDown;
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.windowID != windowId_ || event.wheel.y == 0) return false;
      message->type = WindowMessageType::MouseWheel;
      // A flipped wheel reports reversed steps, and negating restores the physical direction.
      message->wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      break;
    }
    default:
      return false;
  }
  // Wheel messages carry the last known position rather than one taken from the event.
  message->x = mouseX_;
  message->y = mouseY_;
  return true;
}

bool SdlEventTranslator::TranslateKey(const SDL_KeyboardEvent& key, bool down, WindowMessage* message) {
  const int vk = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode);
  if (vk == 0) return false;
  // F10 and the Alt key itself count as Alt chords, so they come out as system keys.
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU || vk == VK_F10;
  // GUI held with Tab gives WinTab on the down only; its up is an ordinary key up.
  if (down && vk == VK_TAB && (key.keysym.mod & KMOD_GUI) != 0) {
    message->type = WindowMessageType::WinTab;
  } else if (down) {
    message->type = alt ? WindowMessageType::SysKeyDown : WindowMessageType::KeyDown;
  } else {
    message->type = alt ? WindowMessageType::SysKeyUp : WindowMessageType::KeyUp;
    // A key up carries the character that its down left in keyChar_.
    message->chr = keyChar_[vk];
  }
  message->key = vk;
  message->scanCode = key.keysym.scancode;
  message->repeat = key.repeat != 0;
  message->x = mouseX_;
  message->y = mouseY_;
  // Indexed by scancode, so the left and right keys of a pair are tracked apart.
  if (key.keysym.scancode >= 0 && key.keysym.scancode < SDL_NUM_SCANCODES)
    heldKeys_[key.keysym.scancode] = down ? uint8_t(vk) : 0;
  if (down) {
    // Each down forgets the previous character. AttachText overwrites it when text follows;
    // otherwise only the control keys keep one.
    keyChar_[vk] = uint8_t(ControlCharacter(vk));
    message->chr = keyChar_[vk];
  }
  return true;
}

void SdlEventTranslator::AttachText(const char* utf8, WindowMessage* message) {
  // Only the first character is used. An empty conversion leaves chr and keyChar_ unchanged.
  const std::string text = Cp1252FromUtf8(utf8);
  if (text.empty()) return;
  const unsigned char chr = static_cast<unsigned char>(text[0]);
  message->chr = chr;
  // Remembered so that the key's up repeats it.
  if (message->key > 0 && message->key < 256) keyChar_[message->key] = chr;
}

bool SdlEventTranslator::TranslateWindowEvent(const SDL_WindowEvent& event, WindowMessage* message) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      message->type = WindowMessageType::Activate;
      message->active = true;
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Key ups for keys released while the window is unfocused never arrive, so every key is
      // released here.
      heldKeys_.fill(0);
      message->type = WindowMessageType::Activate;
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
      message->type = WindowMessageType::Activate;
      message->minimized = true;
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
      message->type = WindowMessageType::Paint;
      return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      message->type = WindowMessageType::Size;
      message->width = event.data1;
      message->height = event.data2;
      return true;
    case SDL_WINDOWEVENT_CLOSE:
      message->type = WindowMessageType::Close;
      return true;
    default:
      return false;
  }
}

}  // namespace platform
