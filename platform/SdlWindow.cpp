#include "platform/SdlWindow.h"

#include <cstdint>
#include <cstring>

#include "platform/Paths.h"
#include "platform/VirtualKeys.h"
#include "platform/X11WindowArea.h"

namespace platform {

SdlWindow::~SdlWindow() { Destroy(); }

bool SdlWindow::StartVideo() {
  if (!videoStarted_) videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return videoStarted_;
}

bool SdlWindow::Create(const WindowDesc& desc, std::string* error) {
  if (window_ || !StartVideo()) return false;
  logicalWidth_ = desc.width;
  logicalHeight_ = desc.height;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Closing the window already brings its own close event; a second (quit) event would ask the
  // program a second time.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");

  if (desc.parent) {
    if (!CreateEmbedded(desc, error)) {
      Destroy();
      return false;
    }
  } else {
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (desc.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    const int x = desc.windowed ? desc.windowedRect.left : SDL_WINDOWPOS_UNDEFINED;
    const int y = desc.windowed ? desc.windowedRect.top : SDL_WINDOWPOS_UNDEFINED;
    window_ = SDL_CreateWindow(desc.title, x, y, desc.width, desc.height, flags);
    if (!window_) {
      Destroy();
      return false;
    }
  }
  translator_ = SdlEventTranslator(SDL_GetWindowID(window_));
  size_.Follow(window_);
  UpdateMapping();
  SDL_StartTextInput();
  return true;
}

bool SdlWindow::CreateEmbedded(const WindowDesc& desc, std::string* error) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) {
    *error = std::string("a host window can only be used on an X11 desktop, and this one is \"") +
             (driver ? driver : "none") + "\"";
    return false;
  }
  child_ = std::make_unique<X11ChildWindow>();
  if (!child_->Create(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(desc.parent)), desc.width, desc.height,
                      error))
    return false;
  SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
  window_ = SDL_CreateWindowFrom(reinterpret_cast<void*>(uintptr_t(child_->Id())));
  SDL_ResetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL);
  if (!window_) {
    *error = SDL_GetError();
    return false;
  }
  SDL_SetWindowTitle(window_, desc.title);
  child_->SelectInput(window_);
  return true;
}

void SdlWindow::Destroy() {
  size_.Stop();
  if (window_) {
    SDL_StopTextInput();
    if (child_)
      child_->DestroyWrapper(window_);
    else
      SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  child_.reset();
  hostClosed_ = false;
  for (SDL_Cursor* cursor : cursors_) SDL_FreeCursor(cursor);
  cursors_.clear();
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
  }
  shownCursor_ = nullptr;
  cursorShown_ = true;
}

void SdlWindow::UpdateMapping() {
  int w = 0, h = 0;
  if (!size_.Size(&w, &h)) SDL_GetWindowSize(window_, &w, &h);
  translator_.SetMapping(FitLetterbox(w, h, logicalWidth_, logicalHeight_), logicalWidth_, logicalHeight_);
}

void SdlWindow::SetTitle(const char* title) {
  if (window_) SDL_SetWindowTitle(window_, title ? title : "");
}

bool SdlWindow::SetIcon(const char* path) {
  if (!window_ || !path) return false;
  SDL_Surface* icon = SDL_LoadBMP(ResolvePath(path).c_str());
  if (!icon) return false;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

bool SdlWindow::ApplyMode(bool windowed, const WindowRect& windowedRect) {
  if (!window_) return windowed;
  if (!windowed) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    windowed = !CoversDisplay();
  }
  // Also where full screen was refused: SDL then counts the window as full screen, and as large as
  // the desktop, until it is told otherwise.
  if (windowed) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowedRect.right - windowedRect.left, windowedRect.bottom - windowedRect.top);
    SDL_SetWindowPosition(window_, windowedRect.left, windowedRect.top);
  }
  // The server has answered the requests above, and the events it sent before its answers are
  // waiting: handed on now, they bring every size watch (the graphics device's too) the size the
  // window got before anything is drawn for it.
  SDL_PumpEvents();
  UpdateMapping();
  return windowed;
}

// SDL waits a moment for the window manager's answer. Where one runs that makes windows full
// screen, its answer is waited for longer, so that a busy desktop's late answer is not taken for a
// refusal; without one the window stays as it was.
bool SdlWindow::CoversDisplay() {
  SDL_Rect display;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return false;
  const bool answerComes = X11OffersFullScreen(window_);
  const Uint64 giveUp = SDL_GetTicks64() + kFullScreenAnswerMs;
  for (;;) {
    const WindowRect area = CurrentRect();
    if (area.left <= display.x && area.top <= display.y && area.right >= display.x + display.w &&
        area.bottom >= display.y + display.h)
      return true;
    if (!answerComes || SDL_GetTicks64() >= giveUp) return false;
    SDL_Delay(kFullScreenPollMs);
  }
}

WindowRect SdlWindow::CurrentRect() {
  WindowRect rect;
  if (!window_ || X11ClientArea(window_, &rect)) return rect;
  int w = 0, h = 0;
  SDL_GetWindowPosition(window_, &rect.left, &rect.top);
  SDL_GetWindowSize(window_, &w, &h);
  rect.right = rect.left + w;
  rect.bottom = rect.top + h;
  return rect;
}

void SdlWindow::Minimize() {
  // The host decides what becomes of an embedded window.
  if (window_ && !child_) SDL_MinimizeWindow(window_);
}

void SdlWindow::DesktopSize(int* width, int* height) {
  // Asked before the window exists (to centre it), so the video part may have to start here.
  SDL_DisplayMode mode;
  if (StartVideo() && SDL_GetDesktopDisplayMode(window_ ? SDL_GetWindowDisplayIndex(window_) : 0, &mode) == 0) {
    *width = mode.w;
    *height = mode.h;
  } else {
    *width = logicalWidth_;
    *height = logicalHeight_;
  }
}

bool SdlWindow::PollMessage(WindowMessage* message) {
  if (!window_) return false;
  // The host destroyed the embedded window: nothing more will come from it.
  if (child_ && !hostClosed_ && child_->Gone()) {
    hostClosed_ = true;
    *message = WindowMessage();
    message->type = WindowMessageType::Destroy;
    return true;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // X events, and SDL's own size changes, may have brought the size watch a new size.
    if (event.type == SDL_SYSWMEVENT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      UpdateMapping();
    if (!translator_.Translate(event, message)) continue;
    if (message->type == WindowMessageType::KeyDown || message->type == WindowMessageType::SysKeyDown) {
      // The character of a key arrives as a separate text event right behind it. Only the event
      // next in the queue can be it: a later one belongs to a later key.
      SDL_Event next;
      SDL_PumpEvents();
      if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT &&
          SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1)
        translator_.AttachText(next.text.text, message);
    }
    return true;
  }
  return false;
}

CursorHandle SdlWindow::ArrowCursor() {
  SDL_Cursor* arrow = SDL_GetDefaultCursor();
  return arrow ? static_cast<CursorHandle>(arrow) : &noDefaultCursor_;
}

CursorHandle SdlWindow::HandCursor() {
  SDL_Cursor* hand = videoStarted_ ? SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND) : nullptr;
  if (!hand) return ArrowCursor();
  cursors_.push_back(hand);
  return hand;
}

CursorHandle SdlWindow::ImageCursor(const char* path, int hotX, int hotY) {
  if (!videoStarted_ || !path) return ArrowCursor();
  SDL_Surface* image = SDL_LoadBMP(ResolvePath(path).c_str());
  if (!image) return ArrowCursor();
  SDL_Cursor* cursor = SDL_CreateColorCursor(image, hotX, hotY);
  SDL_FreeSurface(image);
  if (!cursor) return ArrowCursor();
  cursors_.push_back(cursor);
  return cursor;
}

void SdlWindow::ShowCursor(CursorHandle cursor) {
  const bool show = cursor != nullptr;
  if (show && cursor != shownCursor_) {
    if (cursor != &noDefaultCursor_) SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
    shownCursor_ = cursor;
  }
  if (show != cursorShown_) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    cursorShown_ = show;
  }
}

bool SdlWindow::CursorPosition(int* x, int* y) {
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  translator_.ToLogical(wx, wy, x, y);
  return window_ && SDL_GetMouseFocus() == window_ && *x >= 0 && *y >= 0 && *x < logicalWidth_ &&
         *y < logicalHeight_;
}

void SdlWindow::WarpMouse(int x, int y) {
  if (!window_) return;
  int wx = 0, wy = 0;
  translator_.ToWindow(x, y, &wx, &wy);
  SDL_WarpMouseInWindow(window_, wx, wy);
}

void SdlWindow::CaptureMouse(bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

bool SdlWindow::KeyHeld(int virtualKey) { return translator_.KeyHeld(virtualKey); }

bool SdlWindow::KeyToggled(int virtualKey) {
  const SDL_Keymod mod = SDL_GetModState();
  switch (virtualKey) {
    case VK_CAPITAL: return mod & KMOD_CAPS;
    case VK_NUMLOCK: return mod & KMOD_NUM;
    case VK_SCROLL: return mod & KMOD_SCROLL;
    default: return false;
  }
}

}  // namespace platform
