// The application object: the engine object with the framework's services. It runs the main run
// loop and is its delegate, is the root of the element tree it updates and draws each frame,
// keeps the window mode within what the desktop allows (a configured window that does not fit is
// turned into full screen, and going windowed is refused), shows the mouse cursor in one of five
// display modes, and holds the game-object factory. The game derives its own from it; exactly
// one exists.
#pragma once

#include <memory>
#include <string>

#include "Tamberin/Core/App/CCursor.h"
#include "Tamberin/Core/Elements/CElement.h"
#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/App/CFactoryBase.h"
#include "Tamberin/Core/Script/CPointer.h"
#include "Tamberin/Core/Elements/CRenderContext.h"
#include "Tamberin/Core/App/CResponder.h"
#include "Tamberin/Core/App/CRunLoop.h"
#include "Tamberin/Core/App/CRunLoopDelegate.h"
#include "Tamberin/Core/Elements/CTreeRoot.h"

class VELA_Impl;

namespace platform {
class Window;
}

namespace Tamberin {

class CResourcePreloadManager;

class CApplication : public OrrinFramework::CEngine,
                     public CTreeRoot<CElement>,
                     public CRunLoopDelegate,
                     public CResponder {
 public:
  CApplication();
  ~CApplication() override;

  // Starts the engine, then the render context, the window-fit check, the two switch callbacks
  // and the texture preloader; false (with nothing of that made) when the engine cannot start.
  virtual bool StartApplication();
  // Seeds the engine's random numbers from the clock, then runs the main loop until the quit flag
  // stops it.
  void Run();

  bool Update(float dt) override;
  bool Render() override;
  bool FocusLost() override;
  bool FocusGain() override;
  void RunLoopStep(CRunLoop* loop, float dt) override;

  // A message box on the engine window; the game shows its own.
  virtual void DisplayMessage(const std::string& caption, const std::string& text);
  // After Alt+Enter switched the mode.
  virtual void FullScreenChange() {}

  bool IsFullScreen();
  // Going windowed while the window does not fit keeps full screen and, unless quiet, says why.
  void SetFullScreen(bool fullScreen, bool quiet);
  // Measures the configured window against the desktop; a window that does not fit while windowed
  // is switched to full screen once, with a message.
  void CheckWindowedModeFits();
  // Asked before Alt+Enter switches; false (with a message) refuses going windowed.
  bool CanSwitchToWindowed();
  // Iconifies the engine window.
  void Minimize();
  // Opens the http or https address that the text file begins with in the desktop's browser.
  void OpenUrlFromFile(const std::string& path);

  CCursor* GetCustomCursor() const { return customCursor_.get(); }
  void SetCustomCursor(const std::shared_ptr<CCursor>& cursor);
  int GetCursorMode() const { return cursorMode_; }
  void SetCursorMode(int mode);

  std::shared_ptr<CFactoryBase> GetFactory() const { return factory_; }
  // Takes ownership.
  void SetFactory(CFactoryBase* factory) { factory_.reset(factory); }

  bool IsFullScreenForced() const { return forcedFullScreen_; }

 protected:
  bool forcedFullScreen_ = false;
  bool fitCheckRunning_ = false;
  bool drawCursor_ = true;
  bool checkCursorOutsideWindow_ = true;
  int desktopWidth_ = 0;
  int desktopHeight_ = 0;

 private:
  platform::Window& Window() const;
  void ReadDesktopSize();
  VELA_Impl* Engine() const;
  // The arrow, or the custom cursor's own system cursor in the mode that uses it.
  platform::CursorHandle CustomOrArrow() const;
  void ApplyCursorMode(int mode);
  void UpdateCursorOutsideWindow();
  void UpdateCursorOverFrame();

  CPointer<CRunLoop> mainRunLoop_;
  std::shared_ptr<CCursor> customCursor_;
  int cursorMode_ = CURSOR_SYSTEM;
  std::shared_ptr<CFactoryBase> factory_;
  std::unique_ptr<CRenderContext> renderContext_;
  CResourcePreloadManager* preloader_ = nullptr;
  // While the mouse is outside the window its cursor is hidden; the mode comes back on return.
  bool cursorOutside_ = false;
  int modeBeforeLeaving_ = CURSOR_SYSTEM;
};

}  // namespace Tamberin
