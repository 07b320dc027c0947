#include "platform/X11SizeWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/X11WindowArea.h"

namespace platform {

namespace {

// SDL hands X events on only while asked to; it is asked while any watch follows a window.
int g_watches = 0;
Uint8 g_systemEventsBefore = SDL_DISABLE;

}  // namespace

bool X11SizeWatch::Follow(SDL_Window* window) {
  Stop();
  unsigned long id = 0;
  int width = 0, height = 0;
  if (!X11WindowId(window, &id) || !X11ClientSize(window, &width, &height)) return false;
  window_ = id;
  width_ = width;
  height_ = height;
  if (g_watches++ == 0) g_systemEventsBefore = SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_AddEventWatch(Notice, this);
  return true;
}

void X11SizeWatch::Stop() {
  if (!window_) return;
  SDL_DelEventWatch(Notice, this);
  // Once SDL's events have stopped, their state is SDL's again.
  if (--g_watches == 0 && SDL_WasInit(SDL_INIT_EVENTS)) SDL_EventState(SDL_SYSWMEVENT, g_systemEventsBefore);
  window_ = 0;
}

bool X11SizeWatch::Size(int* width, int* height) const {
  if (!window_) return false;
  *width = width_;
  *height = height_;
  return true;
}

// Called for every event SDL queues, on the thread that queues it; X events come from the main
// thread's pump. Events that were read before the first answer but are handed on after it carry
// older sizes, but the last of them is never older than that answer.
int X11SizeWatch::Notice(void* watch, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT || !event->syswm.msg || event->syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x = event->syswm.msg->msg.x11.event;
  X11SizeWatch* self = static_cast<X11SizeWatch*>(watch);
  if (x.type == ConfigureNotify && x.xconfigure.window == self->window_) {
    self->width_ = x.xconfigure.width;
    self->height_ = x.xconfigure.height;
  }
  return 0;
}

}  // namespace platform
