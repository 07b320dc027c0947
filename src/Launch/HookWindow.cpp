/*
 * Implements the test window's overrides that do more than forward to the real window. PollMessage
 * hands out scripted input ahead of real messages and, after EndRun, only Destroy messages. Apply
 * keeps the held-key table and the scripted pointer, which CursorPosition, KeyHeld and button
 * messages then use.
 */
#include "src/Launch/HookWindow.h"

namespace Tamberin {

using platform::WindowMessageType;

void HookWindow::DesktopSize(int* width, int* height) {
  // Both sizes must be positive; otherwise the real desktop size is reported.
  if (desktopWidth_ > 0 && desktopHeight_ > 0) {
    *width = desktopWidth_;
    *height = desktopHeight_;
    return;
  }
  window_->DesktopSize(width, height);
}

bool HookWindow::PollMessage(platform::WindowMessage* message) {
  if (ended_) {
    *message = platform::WindowMessage();
    message->type = WindowMessageType::Destroy;
    return true;
  }
  // An event for frame 3 is handed out once framesDone_ is at least 2, one per call and before any
  // real message.
  if (!input_.empty() && input_.front().frame <= framesDone_ + 1) {
    *message = input_.front().message;
    input_.pop_front();
    Apply(message);
    if (message->type == WindowMessageType::ButtonUp && releaseObserver_) releaseObserver_();
    return true;
  }
  return window_->PollMessage(message);
}

void HookWindow::Apply(platform::WindowMessage* message) {
  switch (message->type) {
    case WindowMessageType::MouseMove:
      pointerScripted_ = true;
      pointerX_ = message->x;
      pointerY_ = message->y;
      break;
    case WindowMessageType::ButtonDown:
    case WindowMessageType::ButtonUp:
      // Button messages are given the last scripted pointer position in place of their own.
      held_[size_t(message->key)] = message->type == WindowMessageType::ButtonDown;
      message->x = pointerX_;
      message->y = pointerY_;
      break;
    case WindowMessageType::KeyDown:
      // A KeyDown for a key that is already held is marked as a repeat.
      message->repeat = held_[size_t(message->key)];
      held_[size_t(message->key)] = true;
      break;
    case WindowMessageType::KeyUp:
      held_[size_t(message->key)] = false;
      break;
    default:
      break;
  }
}

bool HookWindow::CursorPosition(int* x, int* y) {
  if (!pointerScripted_) return window_->CursorPosition(x, y);
  *x = pointerX_;
  *y = pointerY_;
  return true;
}

bool HookWindow::KeyHeld(int virtualKey) {
  // A key counts as held if either the script or the real window holds it; numbers outside 0 to
  // 255 go only to the real window.
  return (virtualKey >= 0 && virtualKey < 256 && held_[size_t(virtualKey)]) || window_->KeyHeld(virtualKey);
}

}  // namespace Tamberin
