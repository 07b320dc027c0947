// The engine window as a test run sees it: every call goes to the real window, but the desktop
// may report another size, scripted input arrives before the frame it is meant for (moving the
// pointer, holding buttons and keys), and once the run has used its frames the window reports
// itself gone, which ends the main loop.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/Window.h"
#include "src/Launch/InputScript.h"

namespace Tamberin {

class HookWindow final : public platform::Window {
 public:
  explicit HookWindow(std::shared_ptr<platform::Window> window) : window_(std::move(window)) {}

  // Test side.
  void SetDesktopSize(int width, int height) {
    desktopWidth_ = width;
    desktopHeight_ = height;
  }
  // In frame order.
  void SetInput(const std::vector<SScriptedInput>& events) { input_.assign(events.begin(), events.end()); }
  // Called as each scripted button release, which ends a click, is handed out.
  void SetReleaseObserver(std::function<void()> observer) { releaseObserver_ = std::move(observer); }
  // The frames the loop has finished; input for the next one is handed out.
  void SetFramesDone(int frames) { framesDone_ = frames; }
  // From now on the window reports itself gone.
  void EndRun() { ended_ = true; }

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
  void DesktopSize(int* width, int* height) override;
  bool PollMessage(platform::WindowMessage* message) override;
  platform::CursorHandle ArrowCursor() override { return window_->ArrowCursor(); }
  platform::CursorHandle HandCursor() override { return window_->HandCursor(); }
  platform::CursorHandle ImageCursor(const char* path, int hotX, int hotY) override {
    return window_->ImageCursor(path, hotX, hotY);
  }
  void ShowCursor(platform::CursorHandle cursor) override { window_->ShowCursor(cursor); }
  bool CursorPosition(int* x, int* y) override;
  void WarpMouse(int x, int y) override { window_->WarpMouse(x, y); }
  void CaptureMouse(bool capture) override { window_->CaptureMouse(capture); }
  bool KeyHeld(int virtualKey) override;
  bool KeyToggled(int virtualKey) override { return window_->KeyToggled(virtualKey); }

 private:
  // Keeps the held keys and the pointer as the message says.
  void Apply(platform::WindowMessage* message);

  std::shared_ptr<platform::Window> window_;
  int desktopWidth_ = 0;
  int desktopHeight_ = 0;
  std::deque<SScriptedInput> input_;
  std::function<void()> releaseObserver_;
  int framesDone_ = 0;
  bool ended_ = false;
  // Set by the first scripted move: the pointer is then over the window where the script put it.
  bool pointerScripted_ = false;
  int pointerX_ = 0;
  int pointerY_ = 0;
  std::array<bool, 256> held_{};
};

}  // namespace Tamberin
