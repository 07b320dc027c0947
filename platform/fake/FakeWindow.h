// A window that exists only in memory: tests queue messages for the pump, hold keys and move the
// cursor, and read back what the engine did to the window.
#pragma once

#include <array>
#include <deque>
#include <string>

#include "platform/Clock.h"
#include "platform/Window.h"

namespace platform {

class FakeWindow final : public Window {
 public:
  bool Create(const WindowDesc& desc, std::string* error) override;
  void Destroy() override;
  void* Handle() override { return exists_ ? this : nullptr; }
  void SetTitle(const char* title) override { title_ = title ? title : ""; }
  bool SetIcon(const char* path) override {
    icon_ = path ? path : "";
    return true;
  }
  bool ApplyMode(bool windowed, const WindowRect& windowedRect) override;
  WindowRect CurrentRect() override { return rect_; }
  void Minimize() override {}
  void DesktopSize(int* width, int* height) override {
    *width = desktopWidth;
    *height = desktopHeight;
  }

  bool PollMessage(WindowMessage* message) override;

  CursorHandle ArrowCursor() override { return &arrow_; }
  CursorHandle HandCursor() override { return &hand_; }
  // One handle per path, whatever the image holds; the path is remembered for the test.
  CursorHandle ImageCursor(const char* path, int hotX, int hotY) override;
  void ShowCursor(CursorHandle cursor) override { shownCursor_ = cursor; }

  bool CursorPosition(int* x, int* y) override {
    *x = cursorX;
    *y = cursorY;
    return cursorInside;
  }
  void WarpMouse(int x, int y) override;
  void CaptureMouse(bool capture) override { captured_ = capture; }

  bool KeyHeld(int virtualKey) override { return virtualKey >= 0 && virtualKey < 256 && held[virtualKey]; }
  bool KeyToggled(int virtualKey) override { return virtualKey >= 0 && virtualKey < 256 && toggled[virtualKey]; }

  // Test side. Messages posted for a time are held back until the clock reaches it.
  void UseClock(Clock* clock) { clock_ = clock; }
  void Post(const WindowMessage& message, uint32_t due = 0) { queue_.push_back({due, message}); }
  void PostKey(WindowMessageType type, int key, bool repeat = false, int chr = 0);
  void PostMouse(WindowMessageType type, int key, int x, int y);
  bool Windowed() const { return windowed_; }
  const WindowDesc& Desc() const { return desc_; }
  const std::string& Title() const { return title_; }
  const std::string& Icon() const { return icon_; }
  int ApplyCount() const { return applyCount_; }
  CursorHandle ShownCursor() const { return shownCursor_; }
  // The image path a handle from ImageCursor was made from; empty for any other handle.
  std::string ImageCursorPath(CursorHandle cursor) const;
  bool Captured() const { return captured_; }
  size_t Pending() const { return queue_.size(); }

  bool failCreate = false;
  // A desktop that keeps the window as it is when asked for full screen.
  bool refuseFullScreen = false;
  int desktopWidth = 1920;
  int desktopHeight = 1080;
  int cursorX = 0;
  int cursorY = 0;
  bool cursorInside = false;
  std::array<bool, 256> held{};
  std::array<bool, 256> toggled{};

 private:
  bool exists_ = false;
  bool windowed_ = true;
  WindowDesc desc_;
  std::string title_;
  std::string icon_;
  WindowRect rect_;
  int applyCount_ = 0;
  CursorHandle shownCursor_ = nullptr;
  bool captured_ = false;
  int arrow_ = 0;
  int hand_ = 0;
  struct ImageCursorRecord {
    std::string path;
    int hotX, hotY;
  };
  std::deque<ImageCursorRecord> imageCursors_;  // a deque keeps the handles (their addresses) stable
  struct Queued {
    uint32_t due;
    WindowMessage message;
  };
  std::deque<Queued> queue_;
  Clock* clock_ = nullptr;
};

}  // namespace platform
