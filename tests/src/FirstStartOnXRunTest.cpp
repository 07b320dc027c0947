// The real program's first start on an X server of the test's own, with a 1280x1024 screen, as a
// player sees it and uses it: the window's pixels are read through X and the player's input comes
// as X key and pointer events. The first start asks for full screen. Without a window manager
// nobody grants it and the window stays 1024x768; with one (played by the test) the window covers
// the screen. Either way the loading bar is where the script puts it in the window the player
// sees, and the stored mode is the one the window had.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "FullScreenManager.h"
#include "GameRun.h"
#include "ScopedEnv.h"
#include "X11Desktop.h"
#include "XvfbScreen.h"
#include "platform/Letterbox.h"

namespace {

using testsupport::GameRun;
using testsupport::X11Desktop;
using testsupport::X11Geometry;

constexpr int kLogicalWidth = 1024, kLogicalHeight = 768;
constexpr char kTitle[] = "Lantern Row: Birchwood Manor";

bool Golden(uint32_t rgb) { return (rgb >> 16 & 0xFF) > 80 && (rgb >> 16 & 0xFF) > (rgb & 0xFF) + 40; }
bool Dark(uint32_t rgb) { return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF) < 60; }

// The window's picture with the logical screen fitted into it as the program fits it.
struct WindowPicture {
  X11Geometry geometry;
  std::vector<uint32_t> pixels;

  // The window pixel that shows the centre of logical pixel (x, y).
  void ToWindow(int x, int y, int* wx, int* wy) const {
    const platform::Letterbox box = platform::FitLetterbox(geometry.width, geometry.height, kLogicalWidth, kLogicalHeight);
    platform::LogicalToWindow(box, kLogicalWidth, kLogicalHeight, x, y, wx, wy);
  }
  uint32_t At(int x, int y) const {
    int wx = 0, wy = 0;
    ToWindow(x, y, &wx, &wy);
    if (wx < 0 || wy < 0 || wx >= geometry.width || wy >= geometry.height ||
        pixels.size() != size_t(geometry.width) * size_t(geometry.height))
      return 0xFF000000u;
    return pixels[size_t(wy) * size_t(geometry.width) + size_t(wx)];
  }
};

struct Desktop {
  const char* name;
  bool windowManager;
  X11Geometry window;  // where the window ends up
  const char* storedMode;
};

class FirstStartOnX : public ::testing::TestWithParam<Desktop> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(screen.Display().empty()) << "Xvfb did not start";
    env.Set("DISPLAY", screen.Display().c_str());
    user = std::make_unique<X11Desktop>();
    ASSERT_TRUE(user->Connected());
    // The window manager takes its part before the program starts.
    if (GetParam().windowManager) {
      manager = std::make_unique<testsupport::FullScreenManager>();
      ASSERT_TRUE(manager->Running());
    }
  }
  void TearDown() override {
    if (exit.valid()) exit.wait();
  }

  bool Ended() { return exit.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }
  // Reads the window until the picture passes the check; false once the program has ended
  // without that.
  bool WaitFor(const std::function<bool(const WindowPicture&)>& check) {
    for (;;) {
      const bool ended = Ended();
      picture.geometry = user->GeometryOf(window);
      picture.pixels = user->ReadPixels(window);
      if (check(picture)) return true;
      if (ended) return false;
      std::this_thread::yield();
    }
  }

  testsupport::XvfbScreen screen{1280, 1024};
  testsupport::ScopedEnv env;
  std::unique_ptr<testsupport::FullScreenManager> manager;
  std::unique_ptr<X11Desktop> user;
  GameRun run;
  std::future<int> exit;
  unsigned long window = 0;
  WindowPicture picture;
};

TEST_P(FirstStartOnX, TheLoadingBarIsWhereTheScriptPutsIt) {
  const Desktop& desktop = GetParam();
  testsupport::GameRunOptions options;
  options.environment = {{"DISPLAY", screen.Display()},
                         {"SDL_VIDEODRIVER", "x11"},
                         {"WAYLAND_DISPLAY", ""},
                         {"GAME_DESKTOP_SIZE", ""}};
  // Only a bound for a run that goes wrong: the program waits for the player after loading.
  options.maxFrames = 30000;
  exit = std::async(std::launch::async, [this, options] { return run.Run(options); });
  while (!(window = user->FindWindowTitled(kTitle))) ASSERT_FALSE(Ended()) << run.ErrorOutput();

  // The loading bar, full, and the black screen round it.
  const bool barShown = WaitFor([](const WindowPicture& shown) {
    return Golden(shown.At(330, 622)) && Golden(shown.At(512, 622)) && Golden(shown.At(695, 622));
  });
  const X11Geometry geometry = user->GeometryOf(window);
  EXPECT_EQ(desktop.window.x, geometry.x);
  EXPECT_EQ(desktop.window.y, geometry.y);
  EXPECT_EQ(desktop.window.width, geometry.width);
  EXPECT_EQ(desktop.window.height, geometry.height);
  ASSERT_TRUE(barShown) << "the loading bar is not where the script puts it";
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{512, 585}, {512, 660}, {290, 622}, {735, 622}})
    EXPECT_TRUE(Dark(picture.At(x, y))) << std::hex << picture.At(x, y) << std::dec << " round the bar at " << x
                                        << ", " << y;

  user->SendCloseRequest(window);
  EXPECT_EQ(0, exit.get()) << run.ErrorOutput();
  EXPECT_NE(std::string::npos, run.ReadData("app.ini").find(desktop.storedMode)) << run.ReadData("app.ini");
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, FirstStartOnX,
    ::testing::Values(Desktop{"NoWindowManager", false, {128, 128, 1024, 768, true}, "Windowed=1"},
                      Desktop{"WindowManagerGrantsFullScreen", true, {0, 0, 1280, 1024, true}, "Windowed=0"}),
    [](const ::testing::TestParamInfo<Desktop>& info) { return std::string(info.param.name); });

}  // namespace
