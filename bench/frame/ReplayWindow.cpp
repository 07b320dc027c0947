/*
 * Sets the context attributes first, then makes the window and its context; the destructor frees
 * them in reverse order.
 */
#include "ReplayWindow.h"

ReplayWindow::ReplayWindow(int width, int height) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow("replay", 0, 0, width, height, SDL_WINDOW_OPENGL);
  // No context is attempted without a window; Window() then returns null either way.
  if (window_) context_ = SDL_GL_CreateContext(window_);
}

ReplayWindow::~ReplayWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}
