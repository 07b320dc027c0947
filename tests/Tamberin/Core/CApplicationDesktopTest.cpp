// The application object on a real window, on an X server of the test's own whose screen size the
// test chooses: the configured 1024x768 window is measured against what the desktop reports (one
// that does not fit shows a real message box, which the test closes as a user would), and
// minimising goes through the window manager (played by the test) and comes back as lost focus.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <future>
#include <memory>

#include "PinLibraries.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "Tamberin/Core/App/CApplication.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "X11Desktop.h"
#include "XvfbScreen.h"
#include "engine/Interface/VELA_Impl.h"
#include "platform/Services.h"
#include "platform/fake/FakeAudioDevice.h"

namespace {

class DesktopApplication final : public Tamberin::CApplication {
 public:
  explicit DesktopApplication(const std::string& dataFolder) {
    dataFolder_ = dataFolder;
    caption_ = "Desktop";
    screenWidth_ = 1024.0f;
    screenHeight_ = 768.0f;
    openAudioDevice_ = [] { return std::make_shared<platform::FakeAudioDevice>(); };
  }
  bool Update(float dt) override {
    CApplication::Update(dt);
    quit_ = focusLosses > 0 || ++frames >= kMaxFrames;
    return false;
  }
  bool FocusLost() override {
    ++focusLosses;
    return CApplication::FocusLost();
  }
  unsigned long XWindow() {
    return testsupport::X11Desktop::WindowOf(static_cast<SDL_Window*>(vela_->State_GetWindow(velaHwnd_Window)));
  }
  bool DrawsCursor() const { return drawCursor_; }
  bool WindowCoversTheDesktop() {
    SDL_Window* window = static_cast<SDL_Window*>(vela_->State_GetWindow(velaHwnd_Window));
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  }

  // A bound on the wait for the window manager's answer, at one frame per millisecond or more.
  static constexpr int kMaxFrames = 5000;
  int frames = 0;
  int focusLosses = 0;
};

class CApplicationDesktopTest : public ::testing::Test {
 protected:
  // An X server with a screen of that size, and the program's folder holding a windowed app.ini.
  void Open(int width, int height) {
    screen = std::make_unique<testsupport::XvfbScreen>(width, height);
    ASSERT_FALSE(screen->Display().empty()) << "Xvfb did not start";
    env.Set("DISPLAY", screen->Display().c_str());
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("SDL_VIDEODRIVER", "x11");
    desktop = std::make_unique<testsupport::X11Desktop>();
    ASSERT_TRUE(desktop->Connected());
    std::filesystem::create_directories(folder / "user");
    std::ofstream(folder / "app.ini") << "[SYSTEM]\nWindowed=1\n";
    vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
    // The engine may outlive an earlier test that gave it fakes: this one talks to the X server.
    vela->UseServices(platform::MakeDesktopServices());
    vela->SetAppFolder(folder.Path());
    Tamberin::CStringTable::Instance().Load(folder / "none.txt");
  }
  void TearDown() override {
    app.reset();
    if (vela) vela->System_Release();
    desktop.reset();
    screen.reset();
  }

  testsupport::TempFolder folder;
  testsupport::ScopedEnv env;
  std::unique_ptr<testsupport::XvfbScreen> screen;
  std::unique_ptr<testsupport::X11Desktop> desktop;
  VELA_Impl* vela = nullptr;
  std::unique_ptr<DesktopApplication> app;
};

TEST_F(CApplicationDesktopTest, AWindowThatFitsTheDesktopStaysAWindowAndMinimizesThroughTheWindowManager) {
  ASSERT_NO_FATAL_FAILURE(Open(1280, 1024));
  app = std::make_unique<DesktopApplication>(folder / "user/");
  ASSERT_TRUE(app->StartApplication());
  testsupport::PinLoadedLibraries();
  EXPECT_FALSE(app->IsFullScreenForced());
  EXPECT_FALSE(app->IsFullScreen());
  const unsigned long window = app->XWindow();
  ASSERT_NE(0u, window);
  const testsupport::X11Geometry geometry = desktop->GeometryOf(window);
  EXPECT_EQ(1024, geometry.width);
  EXPECT_EQ(768, geometry.height);
  EXPECT_TRUE(geometry.viewable);

  ASSERT_TRUE(desktop->ManageWindows()) << "a window manager of its own on a fresh server";
  app->Minimize();
  ASSERT_TRUE(desktop->IconifyOnRequest(window, 5000)) << "no request to iconify reached the window manager";
  // Frames go on without the focus, so the loop can end on the news.
  vela->State_SetBool(velaBool_RunUnfocused, true);
  app->Run();
  EXPECT_GE(app->focusLosses, 1) << "the iconified window is not the one in use any more";
  EXPECT_FALSE(app->DrawsCursor());
  EXPECT_FALSE(desktop->GeometryOf(window).viewable);
}

TEST_F(CApplicationDesktopTest, AWindowAsLargeAsTheDesktopIsTurnedIntoFullScreenWithAMessage) {
  ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
  // A message box waits for its user, who reads it and closes it. Where the X server has no fonts
  // for one (the build installs them), the message goes to the error stream instead.
  std::atomic<bool> started{false};
  auto user = std::async(std::launch::async, [&started] {
    testsupport::X11Desktop watcher;
    return watcher.Connected() && watcher.CloseWindowTitled("Warning!", started);
  });
  app = std::make_unique<DesktopApplication>(folder / "user/");
  testing::internal::CaptureStderr();
  const bool ok = app->StartApplication();
  const std::string printed = testing::internal::GetCapturedStderr();
  started = true;
  const bool boxClosed = user.get();
  ASSERT_TRUE(ok);
  testsupport::PinLoadedLibraries();
  EXPECT_TRUE(boxClosed || printed.find("Warning!: Your screen resolution is not supported") != std::string::npos)
      << "the message was neither shown nor printed";
  EXPECT_TRUE(app->IsFullScreenForced());
  EXPECT_TRUE(app->IsFullScreen());
  EXPECT_TRUE(app->WindowCoversTheDesktop());
}

}  // namespace
