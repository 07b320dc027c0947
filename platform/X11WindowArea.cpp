/*
 * Each query first asks SDL for the window's X display and id, and gives up when the window is
 * null or not an X11 one. Size and area are asked of the server on every call, one round trip
 * each. Full-screen support is judged from root-window properties: a live manager window that
 * names itself, and the full-screen state listed as supported.
 */
#include "platform/X11WindowArea.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/X11Errors.h"

namespace platform {

namespace {

bool X11Window(SDL_Window* window, Display** display, ::Window* id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // A null window fails here, before SDL is asked.
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *id = info.info.x11.window;
  return true;
}

// The window a root property names, or 0.
::Window WindowProperty(Display* display, ::Window of, Atom name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  ::Window value = 0;
  // Asks for a single 32-bit item of type WINDOW; a property of any other type, format or length
  // yields 0.
  if (XGetWindowProperty(display, of, name, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) ==
          Success &&
      data && type == XA_WINDOW && format == 32 && count == 1)
    value = *reinterpret_cast<::Window*>(data);
  if (data) XFree(data);
  return value;
}

}  // namespace

bool X11WindowId(SDL_Window* window, unsigned long* id) {
  Display* display = nullptr;
  ::Window xid = 0;
  if (!X11Window(window, &display, &xid)) return false;
  *id = xid;
  return true;
}

bool X11ClientSize(SDL_Window* window, int* width, int* height) {
  Display* display = nullptr;
  ::Window id = 0;
  if (!X11Window(window, &display, &id)) return false;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  // One round trip; position, border and depth go unused, only the inner size is kept.
  if (!XGetGeometry(display, id, &root, &x, &y, &w, &h, &border, &depth)) return false;
  *width = int(w);
  *height = int(h);
  return true;
}

bool X11ClientArea(SDL_Window* window, WindowRect* area) {
  Display* display = nullptr;
  ::Window id = 0;
  if (!X11Window(window, &display, &id)) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, id, &attributes)) return false;
  int left = 0, top = 0;
  ::Window child = 0;
  // Translating the corner (0, 0) to the root gives the desktop position even when a manager has
  // put the window in a frame. Example: corner at (100, 50) with a 640 by 480 client gives {100,
  // 50, 740, 530}.
  XTranslateCoordinates(display, id, attributes.root, 0, 0, &left, &top, &child);
  *area = {left, top, left + attributes.width, top + attributes.height};
  return true;
}

// As the desktop standard has it: the root names a window of the manager's, which names itself,
// and the root lists the full-screen state among the supported ones.
bool X11OffersFullScreen(SDL_Window* window) {
  Display* display = nullptr;
  ::Window id = 0;
  if (!X11Window(window, &display, &id)) return false;
  const ::Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  // A manager that has ended may leave its window named while that window is gone.
  const ::Window manager = WindowProperty(display, root, check);
  // The manager's window must carry the same property naming itself; it is read under
  // WithoutXErrors because that window may already be gone.
  if (!manager ||
      !WithoutXErrors(display, [&] { return WindowProperty(display, manager, check) == manager; }))
    return false;
  const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  bool offered = false;
  // Reads up to 4096 atoms of _NET_SUPPORTED; a property of another type or format leaves the
  // answer false.
  if (XGetWindowProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096, False, XA_ATOM,
                         &type, &format, &count, &left, &data) == Success &&
      data && type == XA_ATOM && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    // Stops at the first match.
    for (unsigned long i = 0; i < count && !offered; ++i) offered = atoms[i] == fullScreen;
  }
  if (data) XFree(data);
  return offered;
}

}  // namespace platform
