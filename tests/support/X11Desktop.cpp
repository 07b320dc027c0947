#include "X11Desktop.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

// Last, as it defines min and max as macros: the hook for the errors of one connection.
#include <X11/Xlibint.h>

namespace testsupport {

namespace {

// An X server resets when its last client leaves (unless told not to, and xvfb-run does not tell
// it), and drops a connection that arrives during the reset: a test that follows one whose
// connections all closed may knock while the server is still resetting. It answers again once
// the reset is over; a server that never does is given up on after a while.
_XDisplay* OpenDisplay() {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    if (_XDisplay* display = XOpenDisplay(nullptr)) return display;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name || std::chrono::steady_clock::now() > giveUp) return nullptr;
    usleep(1000);
  }
}

// Xlib has one error handler for the whole process, and the video library swaps in handlers of its
// own on the main thread while it makes a window or a GL context: an error read on a test's thread
// at that moment would reach the library's handler there, which takes it for its own failure and
// keeps its message in storage of that thread that nobody frees. So each desktop connection keeps
// its errors to itself. They are expected (a window listed or asked something a moment ago may be
// gone by the time it is read or answered); only the last one is kept, for ManageWindows.
std::mutex g_errorsMutex;
std::map<Display*, int> g_lastError;

Bool KeepError(Display* display, XErrorEvent* error, xError*) {
  std::lock_guard<std::mutex> lock(g_errorsMutex);
  g_lastError[display] = error->error_code;
  return False;  // not passed on to the process's handler
}

Display* KeepingErrors(Display* display) {
  if (display)
    for (int code = 1; code < 256; ++code) XESetWireToError(display, code, KeepError);
  return display;
}

int TakeLastError(Display* display) {
  std::lock_guard<std::mutex> lock(g_errorsMutex);
  const auto found = g_lastError.find(display);
  if (found == g_lastError.end()) return Success;
  const int error = found->second;
  g_lastError.erase(found);
  return error;
}

}  // namespace

X11Desktop::X11Desktop() : display_(KeepingErrors(OpenDisplay())) {}

X11Desktop::~X11Desktop() {
  if (!display_) return;
  if (host_) XDestroyWindow(display_, host_);
  XSync(display_, False);
  TakeLastError(display_);
  XCloseDisplay(display_);
}

unsigned long X11Desktop::CreateHost(int width, int height) {
  host_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, unsigned(width), unsigned(height), 0, 0, 0);
  XMapWindow(display_, host_);
  XSync(display_, False);
  return host_;
}

void X11Desktop::DestroyWindow(unsigned long window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
  if (window == host_) host_ = 0;
}

unsigned long X11Desktop::WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

unsigned long X11Desktop::ParentOf(unsigned long window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return parent;
}

X11Geometry X11Desktop::GeometryOf(unsigned long window) {
  X11Geometry geometry;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return geometry;
  geometry.x = attributes.x;
  geometry.y = attributes.y;
  geometry.width = attributes.width;
  geometry.height = attributes.height;
  geometry.viewable = attributes.map_state == IsViewable;
  return geometry;
}

namespace {

// A channel of a pixel scaled to 0..255, whatever bits the visual gives it.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  const int shift = __builtin_ctzl(mask);
  return uint32_t(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

}  // namespace

std::vector<uint32_t> X11Desktop::ReadPixels(unsigned long window) {
  std::vector<uint32_t> pixels;
  const X11Geometry geometry = GeometryOf(window);
  // Only a window on the screen has pixels to read.
  if (!geometry.viewable || geometry.width <= 0 || geometry.height <= 0) return pixels;
  XImage* image = XGetImage(display_, window, 0, 0, unsigned(geometry.width), unsigned(geometry.height), AllPlanes,
                            ZPixmap);
  if (!image) return pixels;
  pixels.reserve(size_t(geometry.width) * size_t(geometry.height));
  for (int y = 0; y < geometry.height; ++y)
    for (int x = 0; x < geometry.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      pixels.push_back(Channel(pixel, image->red_mask) << 16 | Channel(pixel, image->green_mask) << 8 |
                       Channel(pixel, image->blue_mask));
    }
  XDestroyImage(image);
  return pixels;
}

void X11Desktop::WarpPointer(unsigned long window, int x, int y) {
  XWarpPointer(display_, None, window, 0, 0, 0, 0, x, y);
  XSync(display_, False);
}

void X11Desktop::Focus(unsigned long window) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
}

namespace {

void Send(Display* display, unsigned long window, XEvent event, long mask) {
  event.xany.window = window;
  XSendEvent(display, window, True, mask, &event);
  XSync(display, False);
}

}  // namespace

void X11Desktop::SendKeyPress(unsigned long window, char letter) {
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.display = display_;
  event.xkey.root = DefaultRootWindow(display_);
  const char name[2] = {letter, 0};
  event.xkey.keycode = XKeysymToKeycode(display_, XStringToKeysym(name));
  event.xkey.same_screen = True;
  Send(display_, window, event, KeyPressMask);
}

void X11Desktop::PressButton(unsigned int button, bool down) {
  XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
  XSync(display_, False);
}

void X11Desktop::SendCloseRequest(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  Send(display_, window, event, NoEventMask);
}

bool X11Desktop::CloseWindowTitled(const char* title, const std::atomic<bool>& givenUp) {
  const bool closed = FindAndClose(title, givenUp);
  XSync(display_, False);
  return closed;
}

namespace {

// The window's title as its bytes, whatever type it was stored as: a client that can draw UTF-8
// text stores WM_NAME as UTF-8, which XFetchName does not return.
std::string TitleOf(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* bytes = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                         &bytes) == Success &&
      bytes && format == 8)
    title.assign(reinterpret_cast<const char*>(bytes), count);
  if (bytes) XFree(bytes);
  return title;
}

}  // namespace

unsigned long X11Desktop::FindWindowTitled(const char* title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  unsigned long found = 0;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && !found; ++i)
      if (TitleOf(display_, children[i]) == title) found = children[i];
    if (children) XFree(children);
  }
  return found;
}

bool X11Desktop::FindAndClose(const char* title, const std::atomic<bool>& givenUp) {
  // A request that reaches the window before its owner listens for it may be lost: it is sent
  // again until the window is gone.
  constexpr int kPollMs = 5;
  constexpr int kResendPolls = 20;
  bool seen = false;
  for (int poll = 0; !givenUp; ++poll) {
    const unsigned long window = FindWindowTitled(title);
    if (window && (!seen || poll % kResendPolls == 0)) SendCloseRequest(window);
    if (!window && seen) return true;
    seen |= window != 0;
    usleep(kPollMs * 1000);
  }
  return seen;
}

bool X11Desktop::ManageWindows() {
  // Only one client may redirect what happens to the root's children.
  XSync(display_, False);
  TakeLastError(display_);
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display_, False);
  return TakeLastError(display_) != BadAccess;
}

bool X11Desktop::IconifyOnRequest(unsigned long window, int timeoutMs) {
  const Atom changeState = XInternAtom(display_, "WM_CHANGE_STATE", False);
  constexpr int kPollMs = 5;
  for (int waited = 0; waited <= timeoutMs; waited += kPollMs) {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != ClientMessage || event.xclient.window != window || event.xclient.message_type != changeState ||
          event.xclient.data.l[0] != IconicState)
        continue;
      XUnmapWindow(display_, window);
      XSync(display_, False);
      return true;
    }
    usleep(kPollMs * 1000);
  }
  return false;
}

void X11Desktop::OfferFullScreen() {
  const Window root = DefaultRootWindow(display_);
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  // The manager's own window names itself, and the root names it and what it supports.
  const Window own = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
  XChangeProperty(display_, own, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&own),
                  1);
  XChangeProperty(display_, root, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&own),
                  1);
  const Atom states[] = {XInternAtom(display_, "_NET_WM_STATE", False),
                         XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False)};
  XChangeProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(states), 2);
  XSync(display_, False);
}

void X11Desktop::GrantFullScreen(const std::atomic<bool>& givenUp) {
  const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
  const Atom fullScreen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  const int screen = DefaultScreen(display_);
  std::map<Window, X11Geometry> windowed;  // where each full-screen window was before
  auto setFullScreen = [&](Window window, bool on) {
    if (on == (windowed.count(window) != 0)) return;
    if (on) {
      windowed[window] = GeometryOf(window);
      XMoveResizeWindow(display_, window, 0, 0, unsigned(DisplayWidth(display_, screen)),
                        unsigned(DisplayHeight(display_, screen)));
      XChangeProperty(display_, window, state, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&fullScreen), 1);
    } else {
      const X11Geometry before = windowed[window];
      windowed.erase(window);
      XMoveResizeWindow(display_, window, before.x, before.y, unsigned(before.width), unsigned(before.height));
      XChangeProperty(display_, window, state, XA_ATOM, 32, PropModeReplace, nullptr, 0);
    }
  };
  // A window may ask for full screen before it is mapped, in its state property.
  auto asksFullScreen = [&](Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    bool asks = false;
    if (XGetWindowProperty(display_, window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &left, &data) ==
            Success &&
        data && type == XA_ATOM && format == 32)
      for (unsigned long i = 0; i < count; ++i) asks |= reinterpret_cast<const Atom*>(data)[i] == fullScreen;
    if (data) XFree(data);
    return asks;
  };

  constexpr int kPollMs = 1;
  while (!givenUp) {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == MapRequest) {
        if (asksFullScreen(event.xmaprequest.window)) setFullScreen(event.xmaprequest.window, true);
        XMapWindow(display_, event.xmaprequest.window);
      } else if (event.type == ConfigureRequest && !windowed.count(event.xconfigurerequest.window)) {
        const XConfigureRequestEvent& request = event.xconfigurerequest;
        XWindowChanges changes{request.x, request.y, request.width, request.height, request.border_width,
                               request.above, request.detail};
        XConfigureWindow(display_, request.window, unsigned(request.value_mask), &changes);
      } else if (event.type == ClientMessage && event.xclient.message_type == state &&
                 (Atom(event.xclient.data.l[1]) == fullScreen || Atom(event.xclient.data.l[2]) == fullScreen)) {
        // 0 removes the state, 1 adds it, 2 toggles it.
        const long action = event.xclient.data.l[0];
        const Window window = event.xclient.window;
        setFullScreen(window, action == 1 || (action == 2 && !windowed.count(window)));
      }
      XSync(display_, False);
    }
    usleep(kPollMs * 1000);
  }
  XSync(display_, False);
}

}  // namespace testsupport
