// A real SDL window, headless through the offscreen video driver, and on an X server of the
// test's own where the test plays the window manager.
#include "platform/SdlWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "FullScreenManager.h"
#include "PinLibraries.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "X11Desktop.h"
#include "XvfbScreen.h"

namespace {

TEST(SdlWindow, OpensPumpsAndClosesHeadless) {
  // The last argument 0 leaves any video driver already chosen in the environment in place.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::SdlWindow window;
  platform::WindowDesc desc;
  desc.title = "test";
  desc.width = 320;
  desc.height = 240;
  desc.windowed = true;
  desc.windowedRect = {10, 10, 330, 250};
  std::string error;
  ASSERT_TRUE(window.Create(desc, &error)) << SDL_GetError();
  testsupport::PinLoadedLibraries();
  EXPECT_NE(nullptr, window.Handle());
  // Create refuses a second window while one is open.
  EXPECT_FALSE(window.Create(desc, &error)) << "one window at a time";
  window.SetTitle("renamed");
  EXPECT_STREQ("renamed", SDL_GetWindowTitle(static_cast<SDL_Window*>(window.Handle())));

  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window.Handle()));
  ASSERT_EQ(1, SDL_PushEvent(&close));
  platform::WindowMessage message;
  bool closed = false;
  while (window.PollMessage(&message)) closed |= message.type == platform::WindowMessageType::Close;
  EXPECT_TRUE(closed);

  SDL_Window* sdl = static_cast<SDL_Window*>(window.Handle());
  // Passing false asks for full screen, which shows up as the desktop full-screen flag. Passing
  // true returns to a window placed at the given rectangle.
  window.ApplyMode(false, desc.windowedRect);
  EXPECT_EQ(Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP), SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  const platform::WindowRect moved = {40, 30, 360, 270};
  window.ApplyMode(true, moved);
  EXPECT_EQ(0u, SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  const platform::WindowRect rect = window.CurrentRect();
  EXPECT_EQ(40, rect.left);
  EXPECT_EQ(30, rect.top);
  EXPECT_EQ(360, rect.right);
  // The rectangle has right and bottom edges, so {40, 30, 360, 270} is a 320x240 window at (40,
  // 30).
  EXPECT_EQ(270, rect.bottom);

  // A null cursor hides the pointer, and showing the arrow restores SDL's default cursor.
  window.ShowCursor(nullptr);
  EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));
  ASSERT_NE(nullptr, window.ArrowCursor()) << "the arrow exists even where the driver draws no cursor";
  window.ShowCursor(window.ArrowCursor());
  EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
  EXPECT_EQ(SDL_GetDefaultCursor(), SDL_GetCursor());
  window.Destroy();
  EXPECT_EQ(nullptr, window.Handle());
  EXPECT_FALSE(window.PollMessage(&message));
}

// The icon file is found as Windows would: either separator, any letter case.
TEST(SdlWindow, IconIsReadThroughThePathResolver) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  testsupport::TempFolder folder;
  std::filesystem::create_directory(folder / "Art");
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(nullptr, image);
  // The icon is saved in mixed case and then asked for with a backslash and other letter case, so
  // only a case-blind lookup can find it.
  ASSERT_EQ(0, SDL_SaveBMP(image, (folder / "Art/Game.bmp").c_str()));
  SDL_FreeSurface(image);

  platform::SdlWindow window;
  platform::WindowDesc desc;
  desc.width = 64;
  desc.height = 48;
  desc.windowedRect = {0, 0, 64, 48};
  std::string error;
  ASSERT_TRUE(window.Create(desc, &error)) << SDL_GetError();
  testsupport::PinLoadedLibraries();
  EXPECT_TRUE(window.SetIcon((folder / "art\\GAME.BMP").c_str()));
  // An icon that does not exist makes SetIcon return false.
  EXPECT_FALSE(window.SetIcon((folder / "art\\missing.bmp").c_str()));
}

TEST(SdlWindow, MinimizingAsksTheWindowManagerAndTheWindowHearsItWasDone) {
  testsupport::XvfbScreen screen(800, 600);
  ASSERT_FALSE(screen.Display().empty()) << "Xvfb did not start";
  testsupport::ScopedEnv env;
  env.Set("DISPLAY", screen.Display().c_str());
  env.Set("SDL_VIDEODRIVER", "x11");
  testsupport::X11Desktop desktop;
  ASSERT_TRUE(desktop.Connected());

  platform::SdlWindow window;
  platform::WindowDesc desc;
  desc.width = 320;
  desc.height = 240;
  desc.windowedRect = {10, 10, 330, 250};
  std::string error;
  ASSERT_TRUE(window.Create(desc, &error)) << SDL_GetError();
  testsupport::PinLoadedLibraries();
  ASSERT_TRUE(desktop.ManageWindows());

  window.Minimize();
  const unsigned long id = testsupport::X11Desktop::WindowOf(static_cast<SDL_Window*>(window.Handle()));
  // Minimize must send the X window manager a request to iconify the window. Here the test itself
  // plays the manager.
  ASSERT_TRUE(desktop.IconifyOnRequest(id, 5000)) << "no request to iconify reached the window manager";
  bool minimized = false;
  platform::WindowMessage message;
  // Up to 1000 polls 2 ms apart wait for an Activate message that marks the window as minimized.
  for (int wait = 0; wait < 1000 && !minimized; ++wait) {
    while (window.PollMessage(&message))
      minimized |= message.type == platform::WindowMessageType::Activate && message.minimized;
    SDL_Delay(2);
  }
  EXPECT_TRUE(minimized);
  // After the test-run manager acts on the request, the window is no longer viewable.
  EXPECT_FALSE(desktop.GeometryOf(id).viewable);
  window.Destroy();
}

// Full screen asked of a 1280x1024 desktop without a window manager, where the window stays as it
// was, and of one whose manager grants it: the mode says what the window got, and the pointer
// over the window is mapped through the window's real size.
TEST(SdlWindow, FullScreenIsWhatTheDesktopGrantsAndTheMouseFollowsTheRealWindow) {
  struct Case {
    bool manager;
    bool windowed;
    platform::WindowRect area;
    int windowX, windowY;  // the pointer in the window
    int logicalX, logicalY;
  };
  // With no manager the window keeps its 1024x768 windowed rectangle, so pointer coordinates map
  // one to one. With a manager the window grows to 1280x1024. The 1024x768 screen is then scaled
  // by 1.25 to 1280x960 with 32 rows above it, so (640, 512) maps to (640 / 1.25, (512 - 32) /
  // 1.25) = (512, 384).
  const Case cases[] = {
      {false, true, {128, 128, 1152, 896}, 100, 200, 100, 200},
      {true, false, {0, 0, 1280, 1024}, 640, 512, 512, 384},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manager ? "window manager" : "no window manager");
    testsupport::XvfbScreen screen(1280, 1024);
    ASSERT_FALSE(screen.Display().empty()) << "Xvfb did not start";
    testsupport::ScopedEnv env;
    env.Set("DISPLAY", screen.Display().c_str());
    env.Set("SDL_VIDEODRIVER", "x11");
    testsupport::X11Desktop user;
    ASSERT_TRUE(user.Connected());
    std::unique_ptr<testsupport::FullScreenManager> manager;
    if (c.manager) {
      manager = std::make_unique<testsupport::FullScreenManager>();
      ASSERT_TRUE(manager->Running());
    }

    platform::SdlWindow window;
    platform::WindowDesc desc;
    desc.width = 1024;
    desc.height = 768;
    desc.windowed = false;
    desc.windowedRect = {128, 128, 1152, 896};
    std::string error;
    ASSERT_TRUE(window.Create(desc, &error)) << SDL_GetError();
    testsupport::PinLoadedLibraries();
    // ApplyMode returns true when the window remained windowed, not when full screen was granted.
    EXPECT_EQ(c.windowed, window.ApplyMode(false, desc.windowedRect));
    const platform::WindowRect area = window.CurrentRect();
    EXPECT_EQ(c.area.left, area.left);
    EXPECT_EQ(c.area.top, area.top);
    EXPECT_EQ(c.area.right, area.right);
    EXPECT_EQ(c.area.bottom, area.bottom);

    const unsigned long id = testsupport::X11Desktop::WindowOf(static_cast<SDL_Window*>(window.Handle()));
    const testsupport::X11Geometry geometry = user.GeometryOf(id);
    // X's own view of the window size must match the rectangle the window reports.
    EXPECT_EQ(c.area.right - c.area.left, geometry.width);
    EXPECT_EQ(c.area.bottom - c.area.top, geometry.height);
    // The messages up to the one that brings the pointer where it was put.
    user.WarpPointer(id, c.windowX, c.windowY);
    platform::WindowMessage message, move;
    bool arrived = false;
    // Keep the last MouseMove message until one has arrived and SDL's pointer state sits where the
    // pointer was warped, polling up to 1000 times 2 ms apart.
    for (int wait = 0; wait < 1000 && !arrived; ++wait) {
      while (window.PollMessage(&message))
        if (message.type == platform::WindowMessageType::MouseMove) move = message;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      arrived = move.type == platform::WindowMessageType::MouseMove && x == c.windowX && y == c.windowY;
      if (!arrived) SDL_Delay(2);
    }
    ASSERT_TRUE(arrived) << "the pointer's move did not arrive";
    EXPECT_EQ(c.logicalX, move.x);
    EXPECT_EQ(c.logicalY, move.y);
    int x = 0, y = 0;
    // CursorPosition must map the pointer through the same real window size as the move message.
    EXPECT_TRUE(window.CursorPosition(&x, &y));
    EXPECT_EQ(c.logicalX, x);
    EXPECT_EQ(c.logicalY, y);
    window.Destroy();
  }
}

}  // namespace
