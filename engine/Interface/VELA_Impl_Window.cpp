/*
 * Turns platform window messages into engine actions: the quit flag, back-buffer resizes, focus
 * changes, repaint callbacks and input events built through BuildInputEvent. Key, system-key and
 * mouse messages each become one input event. The exceptions are the Windows keys on key-down,
 * Alt+F4, Alt+Enter and WinTab messages the keyboard hook claims, which the engine handles itself.
 * Nearly every path answers kHandled; only the full-screen toggle and the keyboard hook can answer
 * 1.
 */
#include "engine/Interface/VELA_Impl.h"
#include "platform/VirtualKeys.h"

using platform::WindowMessage;
using platform::WindowMessageType;

namespace {

// The answer for a message the engine has dealt with, returned on every path except two.
constexpr int kHandled = 0;

}  // namespace

int VELA_Impl::WindowProc(const WindowMessage& message) {
  // The repeat flag reaches key-down events only; key-up events always carry flags 0.
  const int keyFlags = message.repeat ? INPUT_REPEAT : 0;
  switch (message.type) {
    case WindowMessageType::Destroy:
      quitPosted_ = true;
      return kHandled;

    case WindowMessageType::Size:
      if (deviceReady_ && parent_ && message.width > 0 && message.height > 0)
        ResizeBackBuffer(message.width, message.height);
      return kHandled;

    case WindowMessageType::Activate: {
      // A minimized window counts as inactive even when activated, and FocusChange runs only when
      // the state really flips, so repeated activations do nothing.
      const bool active = message.active && !message.minimized;
      if (deviceReady_ && active != active_) FocusChange(active);
      return kHandled;
    }

    case WindowMessageType::Paint:
      if (deviceReady_ && windowed_) CallCallback(renderFunc_);
      return kHandled;

    case WindowMessageType::KeyDown:
      // The Windows keys belong to the desktop; only their key-up reaches the program.
      if (message.key == platform::VK_LWIN || message.key == platform::VK_RWIN) return kHandled;
      BuildInputEvent(message.key, INPUT_KEYDOWN, message.scanCode, keyFlags, -1, -1, message.chr);
      return kHandled;

    case WindowMessageType::KeyUp:
    case WindowMessageType::SysKeyUp:
      BuildInputEvent(message.key, INPUT_KEYUP, message.scanCode, 0, -1, -1, message.chr);
      return kHandled;

    case WindowMessageType::SysKeyDown:
      if (message.key == platform::VK_F4) {
        // With no exit callback Alt+F4 quits at once; unlike Close, it leaves active_ as it is.
        if (!exitFunc_ || exitFunc_()) quitPosted_ = true;
        return kHandled;
      }
      // Alt+Enter never becomes an input event; the toggle's result is the answer.
      if (message.key == platform::VK_RETURN) return ToggleFullScreen() ? 1 : 0;
      if (message.key == platform::VK_LWIN || message.key == platform::VK_RWIN) return kHandled;
      BuildInputEvent(message.key, INPUT_KEYDOWN, message.scanCode, keyFlags, -1, -1, message.chr);
      return kHandled;

    case WindowMessageType::WinTab:
      if (KeyboardHook()) return 1;
      BuildInputEvent(message.key, INPUT_KEYDOWN, message.scanCode, keyFlags, -1, -1, message.chr);
      return kHandled;

    case WindowMessageType::Close:
      // A false exit callback vetoes the close and keeps the window running.
      if (exitFunc_ && !exitFunc_()) return kHandled;
      active_ = false;
      quitPosted_ = true;
      return kHandled;

    case WindowMessageType::MouseMove:
      BuildInputEvent(0, INPUT_MOUSEMOVE, 0, 0, message.x, message.y, 0);
      return kHandled;

    case WindowMessageType::ButtonDown:
      BuildInputEvent(message.key, INPUT_MBUTTONDOWN, 0, 0, message.x, message.y, 0);
      return kHandled;

    case WindowMessageType::ButtonDoubleClick:
      // A double click is a second button-down marked INPUT_REPEAT, not an event type of its own.
      BuildInputEvent(message.key, INPUT_MBUTTONDOWN, 0, INPUT_REPEAT, message.x, message.y, 0);
      return kHandled;

    case WindowMessageType::ButtonUp:
      BuildInputEvent(message.key, INPUT_MBUTTONUP, 0, 0, message.x, message.y, 0);
      return kHandled;

    case WindowMessageType::MouseWheel:
      // The wheel amount travels in the key slot of the event.
      BuildInputEvent(message.wheel, INPUT_MOUSEWHEEL, 0, 0, message.x, message.y, 0);
      return kHandled;
  }
  return kHandled;
}
