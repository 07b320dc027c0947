// The desktop's side of an X11 session, through Xlib on a connection of its own: a host window for
// embedding, where a window sits, and what the user and the window manager do to windows (moving
// the pointer, pressing its buttons, focusing, typing, asking to close). Xlib stays out of the
// tests' headers: its macros clash with ordinary names.
#pragma once

#include <SDL_video.h>

#include <atomic>
#include <cstdint>
#include <vector>

struct _XDisplay;

namespace testsupport {

struct X11Geometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool viewable = false;
};

class X11Desktop {
 public:
  // Connects to $DISPLAY; Connected() tells whether that worked. X errors on this connection are
  // ignored (windows come and go while they are listed, read or answered), and never reach the
  // process's error handler.
  X11Desktop();
  ~X11Desktop();
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // A mapped top-level window, destroyed with this object unless DestroyWindow came first.
  unsigned long CreateHost(int width, int height);
  void DestroyWindow(unsigned long window);

  // The X window behind an SDL window.
  static unsigned long WindowOf(SDL_Window* window);
  unsigned long ParentOf(unsigned long window);
  X11Geometry GeometryOf(unsigned long window);

  // The top-level window with that title, or 0 while there is none.
  unsigned long FindWindowTitled(const char* title);
  // What the window shows on the screen, read from the X server: 0xRRGGBB row by row from the top,
  // at the window's size; empty while it is not on the screen.
  std::vector<uint32_t> ReadPixels(unsigned long window);

  void WarpPointer(unsigned long window, int x, int y);
  void Focus(unsigned long window);
  // A key event sent to the window, as another client sends it.
  void SendKeyPress(unsigned long window, char letter);
  // A mouse button (1 left, 3 right) pressed or released wherever the pointer is, as the mouse
  // itself does it.
  void PressButton(unsigned int button, bool down);
  // The window manager's message for a click on the close button.
  void SendCloseRequest(unsigned long window);
  // Waits for a top-level window with that title and asks it to close, as a user clicking its
  // close button, until it is gone; false when none appeared before the caller gave up.
  bool CloseWindowTitled(const char* title, const std::atomic<bool>& givenUp);

  // Takes the window manager's part: false when another client has it already.
  bool ManageWindows();
  // As a window manager: waits for that window to ask to be iconified and does it (unmaps it).
  // False when no request came within the time.
  bool IconifyOnRequest(unsigned long window, int timeoutMs);
  // After ManageWindows: says on the root window, as the desktop standard has it, that a window
  // manager runs that makes windows full screen.
  void OfferFullScreen();
  // After OfferFullScreen, as that window manager: maps, places and makes full screen or windowed
  // whatever windows ask, until the caller gives up. Only this thread uses the connection then.
  void GrantFullScreen(const std::atomic<bool>& givenUp);

 private:
  bool FindAndClose(const char* title, const std::atomic<bool>& givenUp);

  _XDisplay* display_ = nullptr;
  unsigned long host_ = 0;
};

}  // namespace testsupport
