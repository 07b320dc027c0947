#include <ctime>

#include "engine/Interface/VELA_Impl.h"
#include "engine/Interface/velaDisplayMode.h"
#include "platform/VirtualKeys.h"

bool VELA_Impl::System_Initiate() {
  if (HasWindow()) return true;
  WriteStartupLog();

  // Windowed: the client area centred on the desktop. With a host window the engine fills it.
  int desktopWidth = 0, desktopHeight = 0;
  services_.window->DesktopSize(&desktopWidth, &desktopHeight);
  if (parent_) {
    windowedRect_ = {0, 0, screenWidth_, screenHeight_};
    windowed_ = true;
  } else {
    const int left = (desktopWidth - screenWidth_) / 2;
    const int top = (desktopHeight - screenHeight_) / 2;
    windowedRect_ = {left, top, left + screenWidth_, top + screenHeight_};
  }

  platform::WindowDesc desc;
  desc.title = title_.c_str();
  desc.width = screenWidth_;
  desc.height = screenHeight_;
  desc.windowed = windowed_;
  desc.windowedRect = windowedRect_;
  desc.parent = parent_;
  std::string reason;
  if (!services_.window->Create(desc, &reason)) {
    PostError(reason.empty() ? "Can't create window" : "Can't create window: " + reason);
    return false;
  }
  windowCreated_ = true;
  quitPosted_ = false;
  if (icon_) ApplyIcon();

  Random_SetSeed(0);
  ReadPowerStatus();
  InitInput();

  if (!InitGraphics() || !InitSound()) {
    System_Finish();
    return false;
  }

  System_WriteLog("Init done.\n");
  totalTime_ = 0.0f;
  frameStart_ = fpsStart_ = services_.clock->Milliseconds();
  elapsed_ = 0;
  frameCounter_ = 0;
  fps_ = 0;
  nesting_ = 0;
  return true;
}

void VELA_Impl::WriteStartupLog() {
  System_WriteLog("VELA Started..\n");
  System_WriteLog("VELA version: %X.%X", VELA_VERSION >> 8, VELA_VERSION & 0xFF);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  System_WriteLog("Date: %02d.%02d.%d, %02d:%02d:%02d\n", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec);
  System_WriteLog("Application: %s", title_.c_str());
  const platform::OsVersion os = services_.system->Version();
  System_WriteLog("OS: Linux %ld.%ld.%ld", os.major, os.minor, os.build);
  uint64_t total = 0, available = 0;
  services_.system->Memory(&total, &available);
  System_WriteLog("Memory: %ldK total, %ldK free\n", long(total >> 10), long(available >> 10));
}

void VELA_Impl::System_Finish() {
  System_WriteLog("\nFinishing..");
  search_.Close();  // a listing in progress ends with the window
  ClearInputQueue();
  DoneSound();
  DoneGraphics();
  services_.window->Destroy();
  windowCreated_ = false;
  System_WriteLog("The End.");
}

void VELA_Impl::ReadPowerStatus() { powerStatus_ = services_.system->PowerStatus(); }

bool VELA_Impl::PumpMessages() {
  platform::WindowMessage message;
  if (quitPosted_ || !services_.window->PollMessage(&message)) return false;
  WindowProc(message);
  return true;
}

bool VELA_Impl::System_Start() {
  if (!HasWindow()) {
    PostError("System_Start: System_Initiate wasn't called");
    return false;
  }
  if (!frameFunc_) {
    PostError("System_Start: No frame function defined");
    return false;
  }
  ++nesting_;
  active_ = true;

  platform::Clock& clock = *services_.clock;
  for (;;) {
    // A quit request stays set, so it ends every nested loop on the way out.
    if (quitPosted_) break;
    if (parent_) {
      // The host's loop calls once a frame; no loop of ours takes the window's messages, so
      // whatever arrived since the last call comes first.
      while (PumpMessages()) {
      }
    } else if (PumpMessages()) {
      continue;
    }
    if (quitPosted_) break;

    UpdateMouseOver();
    ApplyCursor();
    if (!active_ && !runUnfocused_) {
      if (parent_) break;  // waiting here would stall the host
      clock.Sleep(1);
      continue;
    }

    uint32_t now;
    while ((now = clock.Milliseconds()) == frameStart_) clock.Spin();
    elapsed_ = now - frameStart_;

    if (elapsed_ >= uint32_t(frameLength_ + extraWait_)) {
      deltaTime_ = float(elapsed_) / 1000.0f;
      if (deltaTime_ > 0.2f) deltaTime_ = frameLength_ ? float(frameLength_) / 1000.0f : 0.01f;
      totalTime_ += deltaTime_;

      now = clock.Milliseconds();
      frameStart_ = now;
      if (now - fpsStart_ > 1000) {
        fps_ = frameCounter_;
        frameCounter_ = 0;
        fpsStart_ = now;
        ReadPowerStatus();
      } else {
        ++frameCounter_;
      }

      sound_.Advance(elapsed_);
      if (frameFunc_()) break;
      CallCallback(renderFunc_);

      if (frameSync_) {
        if (!smoother_) smoother_ = std::make_unique<velaFrameSmoother>();
        extraWait_ = smoother_->Next(int(clock.Milliseconds() - frameStart_), frameLength_);
      }
      if (parent_) break;
      ClearInputQueue();
    } else if (frameLength_ && elapsed_ + 3 < uint32_t(frameLength_)) {
      clock.Sleep(1);
    } else {
      clock.Spin();
    }
  }

  ClearInputQueue();
  if (--nesting_ == 0) active_ = false;
  return true;
}

float VELA_Impl::Timer_TotalTime() { return totalTime_; }

float VELA_Impl::Timer_FrameDelta() { return deltaTime_; }

int VELA_Impl::Timer_FrameRate() { return fps_; }

void VELA_Impl::FocusChange(bool active) {
  active_ = active;
  CallCallback(active ? focusGainFunc_ : focusLostFunc_);
}

bool VELA_Impl::ToggleFullScreen() {
  if (beforeToggleFunc_ && !beforeToggleFunc_()) return false;
  State_SetBool(velaBool_Windowed, !windowed_);
  CallCallback(afterToggleFunc_);
  return true;
}

void VELA_Impl::SwitchWindowed(bool windowed) {
  if (windowed == windowed_) return;
  // Without a usable format for one of the modes (none was found at start-up) the switch is refused.
  if (windowedParams_.format == platform::PixelFormat::Unknown ||
      fullScreenParams_.format == platform::PixelFormat::Unknown)
    return;
  if (!windowed) windowedRect_ = services_.window->CurrentRect();
  windowed_ = windowed;
  AdjustWindow();
  if (windowed_ != windowed) return;  // full screen was refused: the window is as it was
  screenBpp_ = velaColorDepth(CurrentParams().format);
  RestoreGraphics();
}

// The desktop may refuse full screen: the mode is then the one the window really has.
void VELA_Impl::AdjustWindow() { windowed_ = services_.window->ApplyMode(windowed_, windowedRect_); }

bool VELA_Impl::KeyboardHook() {
  if (!active_ || windowed_) return false;
  if (ToggleFullScreen()) ResendWinTab();
  return true;
}

// Nothing can be sent on: the chord came to the window, so the desktop never saw it. Once both
// Windows keys are up full screen comes straight back; while one is held the switch to windowed
// mode stands, with nothing pending that would undo it later.
bool VELA_Impl::ResendWinTab() {
  platform::Window& window = *services_.window;
  if (!window.KeyHeld(platform::VK_LWIN) && !window.KeyHeld(platform::VK_RWIN)) ToggleFullScreen();
  return false;
}

void VELA_Impl::ApplyCursor() {
  const bool hidden = active_ && mouseOver_ && hideCursor_;
  services_.window->ShowCursor(hidden ? nullptr : (cursor_ ? cursor_ : services_.window->ArrowCursor()));
}
