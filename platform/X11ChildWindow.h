// The engine's window inside a host window on an X11 desktop: a child window filling the host's
// corner, made on a connection of its own, which SDL then takes over as a foreign window. That
// connection also hears when the host destroys it (the host closing), and SDL's connection is
// asked for the input its own windows get, since SDL selects none for a foreign window.
#pragma once

#include <string>

struct SDL_Window;
struct _XDisplay;

namespace platform {

class X11ChildWindow {
 public:
  X11ChildWindow() = default;
  ~X11ChildWindow() { Destroy(); }
  X11ChildWindow(const X11ChildWindow&) = delete;
  X11ChildWindow& operator=(const X11ChildWindow&) = delete;

  // A mapped child of the host at (0, 0) of that size; false with the reason when the display
  // cannot be opened or the host window does not exist.
  bool Create(unsigned long host, int width, int height, std::string* error);
  unsigned long Id() const { return window_; }
  // Selects, on the connection SDL reads for that window (SDL's wrapper of this one), the events
  // SDL's own windows receive.
  void SelectInput(SDL_Window* wrapper);
  // True once the host has destroyed the window.
  bool Gone();
  // Destroys SDL's wrapper; once the window is gone, the requests SDL still makes for it fail
  // harmlessly instead of ending the process.
  void DestroyWrapper(SDL_Window* wrapper);
  void Destroy();

 private:
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  bool gone_ = false;
};

}  // namespace platform
