// The engine window: creation in windowed or full-screen mode, the message pump, the cursor, the
// mouse and the keyboard state. Positions are logical back-buffer pixels.
#pragma once

#include <string>

#include "platform/WindowMessage.h"

namespace platform {

struct WindowRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

using CursorHandle = void*;

struct WindowDesc {
  const char* title = "";
  int width = 0;  // logical client size
  int height = 0;
  bool windowed = true;
  WindowRect windowedRect;  // where the windowed client area goes on the desktop
  void* parent = nullptr;   // host window to embed into, if any: an X11 window id
};

class Window {
 public:
  virtual ~Window() = default;

  // On failure the reason goes to *error when there is more to say than that it failed.
  virtual bool Create(const WindowDesc& desc, std::string* error) = 0;
  virtual void Destroy() = 0;
  // Null while no window exists.
  virtual void* Handle() = 0;
  virtual void SetTitle(const char* title) = 0;
  // Loads the icon image at that path (through the path resolver); false, with the icon left as it
  // is, when no image could be read there.
  virtual bool SetIcon(const char* path) = 0;
  // Places the window for the mode: windowed at the rectangle, or covering the desktop. Returns
  // whether the window is windowed now: a desktop may refuse full screen, and the window is then
  // put at the rectangle.
  virtual bool ApplyMode(bool windowed, const WindowRect& windowedRect) = 0;
  // Where the client area really is.
  virtual WindowRect CurrentRect() = 0;
  // Leaves the desktop to the other programs (iconified); a window embedded in a host stays as it is.
  virtual void Minimize() = 0;
  virtual void DesktopSize(int* width, int* height) = 0;

  // Takes one pending message; false when none is waiting.
  virtual bool PollMessage(WindowMessage* message) = 0;

  virtual CursorHandle ArrowCursor() = 0;
  // The desktop's pointing hand; the arrow where the desktop has none.
  virtual CursorHandle HandCursor() = 0;
  // A cursor made from the BMP image at that path (through the path resolver) with its hot spot,
  // kept until the window is destroyed; the arrow when the image cannot be read or shown.
  virtual CursorHandle ImageCursor(const char* path, int hotX, int hotY) = 0;
  // Shows that cursor over the window; null hides it.
  virtual void ShowCursor(CursorHandle cursor) = 0;

  // The cursor position in client pixels; true when it lies over this window's client area.
  virtual bool CursorPosition(int* x, int* y) = 0;
  virtual void WarpMouse(int x, int y) = 0;
  virtual void CaptureMouse(bool capture) = 0;

  // Held state of a virtual key (mouse buttons 1, 2, 4 included) and the toggle state of
  // Caps Lock (0x14), Num Lock (0x90) and Scroll Lock (0x91).
  virtual bool KeyHeld(int virtualKey) = 0;
  virtual bool KeyToggled(int virtualKey) = 0;
};

}  // namespace platform
