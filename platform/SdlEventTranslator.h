// Turns SDL events of one window into engine window messages: virtual keys, the Alt chord as
// system keys, click counts as double clicks, wheel steps, and positions in logical pixels. It
// also keeps the held keys and mouse buttons from the events it translates: SDL reports no key-ups
// for keys released while unfocused, and its own button state knows nothing of events that were
// pushed into the queue rather than read from the desktop.
#pragma once

#include <SDL_events.h>

#include <array>
#include <cstdint>

#include "platform/Letterbox.h"
#include "platform/WindowMessage.h"

namespace platform {

class SdlEventTranslator {
 public:
  explicit SdlEventTranslator(uint32_t windowId = 0);

  void SetWindowId(uint32_t windowId) { windowId_ = windowId; }
  void SetMapping(const Letterbox& box, int logicalWidth, int logicalHeight);

  // False when the event means nothing to the engine.
  bool Translate(const SDL_Event& event, WindowMessage* message);
  // Attaches the text input that followed a key down to that key's message (and its key up).
  void AttachText(const char* utf8, WindowMessage* message);

  bool KeyHeld(int virtualKey) const;
  void LogicalPosition(int* x, int* y) const { *x = mouseX_; *y = mouseY_; }
  void ToLogical(int wx, int wy, int* lx, int* ly) const;
  void ToWindow(int lx, int ly, int* wx, int* wy) const;

 private:
  bool TranslateKey(const SDL_KeyboardEvent& key, bool down, WindowMessage* message);
  bool TranslateWindowEvent(const SDL_WindowEvent& event, WindowMessage* message);

  uint32_t windowId_;
  Letterbox box_;
  int logicalWidth_ = 0;
  int logicalHeight_ = 0;
  int mouseX_ = 0;
  int mouseY_ = 0;
  // The virtual key each physical key gave while it is down (0 when up): a generic key such as
  // Shift stays held while either of its keys is.
  std::array<uint8_t, SDL_NUM_SCANCODES> heldKeys_{};
  std::array<unsigned char, 256> keyChar_{};
  // Bit n set while the button of virtual key n (1 left, 2 right, 4 middle) is down.
  uint8_t heldButtons_ = 0;
};

}  // namespace platform
