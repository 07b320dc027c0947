// What the X server says of an SDL window: where its client area is and how large it is, and
// whether the desktop has a window manager that makes windows full screen. SDL records the size it
// asked for, and a desktop without a window manager never carries out a request for full screen,
// so the picture and the mouse are fitted to what the server reports.
#pragma once

#include "platform/Window.h"

struct SDL_Window;

namespace platform {

// The X window behind it; false when the window is not an X11 one.
bool X11WindowId(SDL_Window* window, unsigned long* id);
// The client area's size, asked of the server; false (and nothing written) when the window is not
// an X11 one.
bool X11ClientSize(SDL_Window* window, int* width, int* height);
// The client area on the root window; false when the window is not an X11 one.
bool X11ClientArea(SDL_Window* window, WindowRect* area);
// Whether a window manager runs that says it makes windows full screen: only then does a request
// for full screen get an answer worth waiting for.
bool X11OffersFullScreen(SDL_Window* window);

}  // namespace platform
