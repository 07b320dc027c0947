/*
 * Implements the application's start-up, frame and window services on top of the engine object.
 * StartApplication must run before Run: it starts the engine, then installs the two mode-switch
 * callbacks, which call back into the application through the global engine pointer. Each frame
 * the run loop calls RunLoopStep, and the engine calls Update and Render, which walk a copy of the
 * child list. The flag set by CheckWindowedModeFits governs SetFullScreen and CanSwitchToWindowed.
 * cursorMode_, cursorOutside_ and modeBeforeLeaving_ together decide which cursor shows, including
 * while the mouse is outside the window.
 */
#include "Tamberin/Core/App/CApplication.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Resources/CResourcePreloadManager.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "Tamberin/Core/App/EngineFrameStep.h"
#include "Tamberin/Core/Text/GlobalTexts.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "engine/Interface/VELA_Impl.h"
#include "engine/Drawing/velaAnimation.h"
#include "platform/HeapBlock.h"
#include "platform/MessageBox.h"
#include "platform/WholeFile.h"

namespace Tamberin {

namespace {

// A link file holds one address; anything longer is no link file.
constexpr size_t kMaxUrlFileSize = 64 * 1024;

// Null when no engine object exists or the engine object is not a CApplication, so every caller
// checks the result.
CApplication* Application() { return dynamic_cast<CApplication*>(OrrinFramework::GetEngine()); }

bool AfterToggleThunk() {
  if (CApplication* application = Application()) application->FullScreenChange();
  return false;
}

// Without an application the switch is allowed; otherwise CanSwitchToWindowed decides, and may
// show its refusal message.
bool BeforeToggleThunk() {
  CApplication* application = Application();
  return !application || application->CanSwitchToWindowed();
}

std::string Localised(const char* key) { return CStringTable::Instance().GetString(key); }

// An address the browser may be given: http or https, and only the characters addresses are
// written with, so nothing in it can be read as an option or a command.
bool IsPlainWebAddress(const std::string& word) {
  const bool web = word.rfind("http://", 0) == 0 || word.rfind("https://", 0) == 0;
  if (!web) return false;
  for (const char c : word) {
    // The cast keeps negative chars away from isalnum; in the default C locale every byte above
    // 127 fails, and so do a quote, a space and a backslash.
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || std::string("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string::npos;
    if (!plain) return false;
  }
  return true;
}

}  // namespace

// The application registers itself as the run loop's delegate, so each loop step reaches
// RunLoopStep.
CApplication::CApplication() : mainRunLoop_(new CRunLoop) {
  mainRunLoop_->SetDelegate(this);
  iniFileName_ = "app.ini";
}

CApplication::~CApplication() {
  // The engine's teardown runs level scripts after this: what they hold of the application goes.
  lifeline_.Renew();
  renderContext_.reset();
  if (preloader_) preloader_->Stop();
  factory_.reset();
  customCursor_.reset();
  mainRunLoop_ = nullptr;
}

VELA_Impl* CApplication::Engine() const { return static_cast<VELA_Impl*>(vela_); }

platform::Window& CApplication::Window() const { return Engine()->GetWindow(); }

void CApplication::ReadDesktopSize() { Window().DesktopSize(&desktopWidth_, &desktopHeight_); }

// The desktop size is read first so the fit check below compares against real numbers, not zeros.
// A failed Initialize returns before the render context or callbacks exist. The frame rate written
// here replaces the one Initialize set from frameRate_.
bool CApplication::StartApplication() {
  ReadDesktopSize();
  if (!Initialize()) return false;
  renderContext_ = std::make_unique<CRenderContext>();
  CheckWindowedModeFits();
  vela_->State_SetInt(velaInt_FrameRate, 0);
  vela_->State_SetFunc(velaFunc_AfterToggle, AfterToggleThunk);
  vela_->State_SetFunc(velaFunc_BeforeToggle, BeforeToggleThunk);
  preloader_ = &CResourcePreloadManager::Instance();
  return true;
}

void CApplication::Run() {
  // 0: from the clock, so each run plays differently.
  vela_->Random_SetSeed(0);
  mainRunLoop_->Run();
}

void CApplication::RunLoopStep(CRunLoop* loop, float) { EngineFrameStep(*this, *loop); }

bool CApplication::Update(float dt) {
  // Held: a child may leave the list during its own update.
  const std::vector<CPointer<CElement>> children(children_.begin(), children_.end());
  for (const CPointer<CElement>& child : children)
    if (!child->IsFrozen()) child->Update(dt);
  // The cursor animation is advanced only while it plays, so a stopped one keeps its frame.
  if (customCursor_ && customCursor_->animation && customCursor_->animation->IsPlaying())
    customCursor_->animation->Advance(dt);
  if (checkCursorOutsideWindow_) UpdateCursorOutsideWindow();
  // FrameCallback ignores this result and returns quit_.
  return false;
}

bool CApplication::Render() {
  if (renderContext_) renderContext_->NextFrame();
  // Without a render context (before StartApplication) children render with frame 0.
  const int frame = renderContext_ ? renderContext_->GetFrame() : 0;
  if (resort_) {
    // A stable sort: equal z keeps the order of adding.
    children_.sort([](const CPointer<CElement>& a, const CPointer<CElement>& b) { return a->GetZOrder() < b->GetZOrder(); });
    resort_ = false;
  }
  const std::vector<CPointer<CElement>> children(children_.begin(), children_.end());
  for (const CPointer<CElement>& child : children)
    if (child->IsVisible()) child->Render(frame);
  // The cursor is drawn after all children so it lies on top, and not at all while focus is lost.
  if (customCursor_ && drawCursor_) customCursor_->Draw(cursorMode_, mouseX_, mouseY_);
  return false;
}

bool CApplication::FocusLost() {
  drawCursor_ = false;
  return false;
}

bool CApplication::FocusGain() {
  drawCursor_ = true;
  // Focus regain re-reads the desktop so the fit check uses the size the desktop has now.
  ReadDesktopSize();
  CheckWindowedModeFits();
  return false;
}

void CApplication::DisplayMessage(const std::string& caption, const std::string& text) {
  platform::ShowMessageBox(caption.c_str(), text.c_str());
}

bool CApplication::IsFullScreen() { return !vela_->State_GetBool(velaBool_Windowed); }

void CApplication::SetFullScreen(bool fullScreen, bool quiet) {
  // A windowed request while forced keeps full screen, and only the non-quiet call shows why.
  if (fullScreen == IsFullScreen()) return;
  if (fullScreen) {
    vela_->State_SetBool(velaBool_Windowed, false);
  } else if (!forcedFullScreen_) {
    vela_->State_SetBool(velaBool_Windowed, true);
  } else if (!quiet) {
    DisplayMessage(Localised(STR_WARNING), Localised(STR_CANNOT_SWITCH_WINDOWED));
  }
}

void CApplication::CheckWindowedModeFits() {
  // Any call arriving while the message box or the switch below is in progress returns at once.
  if (fitCheckRunning_) return;
  // A window exactly the desktop's size does not fit either: its frame would not.
  forcedFullScreen_ = screenWidth_ >= float(desktopWidth_) || screenHeight_ >= float(desktopHeight_);
  // An 800x600 window on an 800x600 desktop is forced: if windowed, the message shows and the mode
  // switches. On 1280x720 both tests fail and nothing happens.
  if (!forcedFullScreen_ || IsFullScreen()) return;
  fitCheckRunning_ = true;
  platform::ShowMessageBox(Localised(STR_WARNING).c_str(), Localised(STR_FORCING_FULLSCREEN).c_str());
  // The mode is checked again after the modal box returns, since it may have changed while the box
  // was shown.
  if (!IsFullScreen()) vela_->State_SetBool(velaBool_Windowed, false);
  fitCheckRunning_ = false;
}

bool CApplication::CanSwitchToWindowed() {
  // Going to full screen is always allowed; only leaving full screen while forced is refused.
  if (!IsFullScreen() || !forcedFullScreen_) return true;
  DisplayMessage(Localised(STR_WARNING), Localised(STR_CANNOT_SWITCH_WINDOWED));
  return false;
}

void CApplication::Minimize() { Window().Minimize(); }

void CApplication::OpenUrlFromFile(const std::string& path) {
  const std::string file = ResourceDiskPath(path);
  if (file.empty()) return;
  std::error_code sizeError;
  // The size is checked before reading, so an oversized file is never loaded; a missing file
  // returns without a log line.
  const uintmax_t size = std::filesystem::file_size(file, sizeError);
  if (sizeError) return;
  if (size > kMaxUrlFileSize) {
    CGameLog::Instance().Warning("OpenUrlFromFile: the file is too large for a link: " + path);
    return;
  }
  platform::HeapBlock content;
  std::string error;
  if (!platform::ReadWholeFile(file, &content, &error)) return;
  const std::string text(reinterpret_cast<const char*>(content.data.get()), content.size);
  const size_t begin = text.find_first_not_of(" \t\r\n\v\f");
  const std::string word =
      begin == std::string::npos ? "" : text.substr(begin, text.find_first_of(" \t\r\n\v\f", begin) - begin);
  if (!IsPlainWebAddress(word)) {
    CGameLog::Instance().Warning("OpenUrlFromFile: not a web address: " + path);
    return;
  }
  vela_->System_ShellOpen(word.c_str());
}

platform::CursorHandle CApplication::CustomOrArrow() const {
  if (cursorMode_ == CURSOR_CUSTOM_SYSTEM && customCursor_ && customCursor_->cursorHandle)
    return customCursor_->cursorHandle;
  return Window().ArrowCursor();
}

// A repeated mode is skipped; ApplyCursorMode is called directly where a mode must be reapplied.
void CApplication::SetCursorMode(int mode) {
  if (mode != cursorMode_) ApplyCursorMode(mode);
}

void CApplication::ApplyCursorMode(int mode) {
  cursorMode_ = mode;
  // Animation mode hides only the system cursor, while CCursor::Draw paints the animation in
  // Render. An unknown mode is stored but changes nothing.
  switch (mode) {
    case CURSOR_HIDDEN:
      vela_->State_SetBool(velaBool_HideCursor, true);
      Engine()->System_SetCursor(nullptr);
      break;
    case CURSOR_ANIMATION:
      vela_->State_SetBool(velaBool_HideCursor, true);
      break;
    case CURSOR_SYSTEM:
    case CURSOR_CUSTOM_SYSTEM:
    case CURSOR_ARROW_AND_BADGE:
      vela_->State_SetBool(velaBool_HideCursor, false);
      Engine()->System_SetCursor(CustomOrArrow());
      break;
    default:
      break;
  }
}

void CApplication::SetCustomCursor(const std::shared_ptr<CCursor>& cursor) {
  if (cursor == customCursor_) return;
  customCursor_ = cursor;
  // The system cursor is set whatever the mode; CustomOrArrow yields the arrow unless the mode is
  // CURSOR_CUSTOM_SYSTEM.
  Engine()->System_SetCursor(CustomOrArrow());
}

void CApplication::UpdateCursorOutsideWindow() {
  if (vela_->Input_MouseInWindow()) {
    if (cursorOutside_) {
      cursorOutside_ = false;
      // Applied even when it is the mode stored while outside (hidden): the frame's arrow must go.
      ApplyCursorMode(modeBeforeLeaving_);
    }
    return;
  }
  // On leaving, the mode is saved and cursorMode_ itself becomes hidden, so GetCursorMode reports
  // hidden while outside.
  if (!cursorOutside_) {
    cursorOutside_ = true;
    modeBeforeLeaving_ = cursorMode_;
    if (cursorMode_ != CURSOR_HIDDEN) {
      cursorMode_ = CURSOR_HIDDEN;
      vela_->State_SetBool(velaBool_HideCursor, true);
      Engine()->System_SetCursor(nullptr);
    }
  }
  UpdateCursorOverFrame();
}

void CApplication::UpdateCursorOverFrame() {
  int x = 0, y = 0;
  // When CursorPosition returns true nothing changes. Otherwise the arrow is shown again each
  // frame while outside.
  if (Window().CursorPosition(&x, &y)) return;
  // Over the frame or beyond, the system's arrow; the stored mode stays for the return.
  if (cursorMode_ == CURSOR_SYSTEM) return;
  vela_->State_SetBool(velaBool_HideCursor, false);
  Engine()->System_SetCursor(Window().ArrowCursor());
}

}  // namespace Tamberin
