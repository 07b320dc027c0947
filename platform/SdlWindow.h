// The engine window over SDL2. Full screen covers the desktop (the back buffer is logical and is
// presented letterboxed); windowed mode places the client area at the engine's rectangle. Sizes
// and places are the ones the X server reports, where there is one. With a
// host window (an X11 window id) the engine's window is a child filling the host's corner.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/SdlEventTranslator.h"
#include "platform/Window.h"
#include "platform/X11ChildWindow.h"
#include "platform/X11SizeWatch.h"

namespace platform {

class SdlWindow final : public Window {
 public:
  SdlWindow() = default;
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool Create(const WindowDesc& desc, std::string* error) override;
  void Destroy() override;
  void* Handle() override { return window_; }
  void SetTitle(const char* title) override;
  bool SetIcon(const char* path) override;
  bool ApplyMode(bool windowed, const WindowRect& windowedRect) override;
  WindowRect CurrentRect() override;
  void Minimize() override;
  void DesktopSize(int* width, int* height) override;

  bool PollMessage(WindowMessage* message) override;

  CursorHandle ArrowCursor() override;
  CursorHandle HandCursor() override;
  CursorHandle ImageCursor(const char* path, int hotX, int hotY) override;
  void ShowCursor(CursorHandle cursor) override;

  bool CursorPosition(int* x, int* y) override;
  void WarpMouse(int x, int y) override;
  void CaptureMouse(bool capture) override;

  bool KeyHeld(int virtualKey) override;
  bool KeyToggled(int virtualKey) override;

 private:
  bool StartVideo();
  bool CreateEmbedded(const WindowDesc& desc, std::string* error);
  // Fits the mouse to the client area the window really has.
  void UpdateMapping();
  // Whether the window covers its display, once the window manager had its say.
  bool CoversDisplay();

  static constexpr Uint64 kFullScreenAnswerMs = 2000;
  static constexpr Uint32 kFullScreenPollMs = 5;

  SDL_Window* window_ = nullptr;
  std::unique_ptr<X11ChildWindow> child_;  // the embedded window SDL wraps, if any
  X11SizeWatch size_;
  bool hostClosed_ = false;
  bool videoStarted_ = false;
  int logicalWidth_ = 0;
  int logicalHeight_ = 0;
  CursorHandle shownCursor_ = nullptr;
  // Cursors made for the program, freed before the video part stops.
  std::vector<SDL_Cursor*> cursors_;
  // The arrow where the video driver has none of its own: null would mean "hidden".
  char noDefaultCursor_ = 0;
  bool cursorShown_ = true;
  SdlEventTranslator translator_;
};

}  // namespace platform
