// The client size of an SDL window on an X11 desktop as the X server reports it: asked once, then
// taken from the window's ConfigureNotify events as SDL reads them. What reads it every scene and
// every present then never waits for the server, which costs a round trip each time and a great
// deal on a remote display. SDL's own size is no substitute: it records the size it asked for,
// granted or not. Main thread only.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace platform {

class X11SizeWatch {
 public:
  X11SizeWatch() = default;
  ~X11SizeWatch() { Stop(); }
  X11SizeWatch(const X11SizeWatch&) = delete;
  X11SizeWatch& operator=(const X11SizeWatch&) = delete;

  // Follows that window from now on; false, with nothing followed, when it is not an X11 window.
  bool Follow(SDL_Window* window);
  void Stop();
  // The size last reported; false (and nothing written) while no window is followed.
  bool Size(int* width, int* height) const;

 private:
  static int Notice(void* watch, SDL_Event* event);

  unsigned long window_ = 0;  // the X window followed, 0 for none
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform
