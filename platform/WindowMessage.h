// What the window system tells the engine, already shaped as the engine's window procedure
// expects it: keys as Windows virtual-key codes, mouse positions in logical back-buffer pixels.
#pragma once

#include <cstdint>

namespace platform {

enum class WindowMessageType {
  Destroy,        // the window is gone: the main loop must end
  Size,           // client size changed (width, height)
  Activate,       // active / minimized changed
  Paint,          // the client area needs drawing
  KeyDown,        // key, scanCode, repeat, chr
  KeyUp,          // key, scanCode, chr
  SysKeyDown,     // a key pressed with Alt held (or F10)
  SysKeyUp,
  WinTab,         // Tab pressed while a Windows key is held (the desktop's task-switch chord)
  Close,          // the user asked to close the window
  MouseMove,      // x, y
  ButtonDown,     // key = 1 left, 2 right, 4 middle; x, y
  ButtonUp,
  ButtonDoubleClick,
  MouseWheel,     // wheel steps, x, y
};

struct WindowMessage {
  WindowMessageType type = WindowMessageType::Paint;
  int key = 0;
  int scanCode = 0;
  bool repeat = false;
  int chr = 0;  // the 8-bit character the key produced, 0 when none
  int wheel = 0;
  int x = 0;
  int y = 0;
  bool active = false;
  bool minimized = false;
  int width = 0;
  int height = 0;
};

}  // namespace platform
