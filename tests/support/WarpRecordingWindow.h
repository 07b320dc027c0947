// A window that hands every call to the real one and remembers where the engine warped the
// mouse to, so tests see each cursor move the program asks for (the offscreen driver reports
// none back). It also holds the left mouse button down between a test's injected press and
// release: SDL's button state does not follow injected events.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/VirtualKeys.h"
#include "platform/Window.h"

namespace testsupport {

class WarpRecordingWindow final : public platform::Window {
 public:
  explicit WarpRecordingWindow(std::shared_ptr<platform::Window> window) : window_(std::move(window)) {}

  const std::vector<std::pair<int, int>>& Warps() const { return warps_; }
  void SetLeftButtonHeld(bool held) { leftHeld_ = held; }

  void WarpMouse(int x, int y) override {
    warps_.emplace_back(x, y);
    window_->WarpMouse(x, y);
  }

  bool Create(const platform::WindowDesc& desc, std::string* error) override { return window_->Create(desc, error); }
  void Destroy() override { window_->Destroy(); }
  void* Handle() override { return window_->Handle(); }
  void SetTitle(const char* title) override { window_->SetTitle(title); }
  bool SetIcon(const char* path) override { return window_->SetIcon(path); }
  bool ApplyMode(bool windowed, const platform::WindowRect& rect) override {
    return window_->ApplyMode(windowed, rect);
  }
  platform::WindowRect CurrentRect() override { return window_->CurrentRect(); }
  void Minimize() override { window_->Minimize(); }
  void DesktopSize(int* width, int* height) override { window_->DesktopSize(width, height); }
  bool PollMessage(platform::WindowMessage* message) override { return window_->PollMessage(message); }
  platform::CursorHandle ArrowCursor() override { return window_->ArrowCursor(); }
  platform::CursorHandle HandCursor() override { return window_->HandCursor(); }
  platform::CursorHandle ImageCursor(const char* path, int hotX, int hotY) override {
    return window_->ImageCursor(path, hotX, hotY);
  }
  void ShowCursor(platform::CursorHandle cursor) override { window_->ShowCursor(cursor); }
  bool CursorPosition(int* x, int* y) override { return window_->CursorPosition(x, y); }
  void CaptureMouse(bool capture) override { window_->CaptureMouse(capture); }
  bool KeyHeld(int virtualKey) override {
    return (virtualKey == platform::VK_LBUTTON && leftHeld_) || window_->KeyHeld(virtualKey);
  }
  bool KeyToggled(int virtualKey) override { return window_->KeyToggled(virtualKey); }

 private:
  std::shared_ptr<platform::Window> window_;
  std::vector<std::pair<int, int>> warps_;
  bool leftHeld_ = false;
};

}  // namespace testsupport
