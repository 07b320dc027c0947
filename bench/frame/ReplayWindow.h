// The window a recorded frame is replayed in: the record's size, with the context the game's window
// asks for (OpenGL 3.3 core, double-buffered) made current. SDL's video must be up.
#pragma once

#include <SDL.h>

class ReplayWindow {
 public:
  ReplayWindow(int width, int height);
  ~ReplayWindow();
  ReplayWindow(const ReplayWindow&) = delete;
  ReplayWindow& operator=(const ReplayWindow&) = delete;

  // Null when the window or its context could not be made (SDL_GetError says why).
  SDL_Window* Window() const { return context_ ? window_ : nullptr; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};
