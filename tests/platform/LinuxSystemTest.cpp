/*
 * Checks the Linux system services. ShellOpen runs a named opener program on one target. The
 * memory, version and executable-folder queries give sane values. The SDL battery state is folded
 * into a single status number.
 */
#include "platform/LinuxSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(LinuxSystem, ShellOpenRunsTheOpenerWithTheTargetAsOneArgument) {
  // "touch" stands in for the desktop opener: the file it creates proves what argument it got.
  const fs::path folder = fs::temp_directory_path() / ("vela-shell-" + std::to_string(getpid()));
  fs::create_directories(folder);
  // The name holds a semicolon, a dollar variable and backquotes. Touch creates this exact file
  // only if the target reaches it as a single argument that no shell has expanded.
  const fs::path target = folder / "a file; rm -rf $HOME `x`";
  platform::LinuxSystem system("touch");
  ASSERT_TRUE(system.ShellOpen(target.c_str()));
  // The opener may still be running after ShellOpen returns, so the test polls for up to 200
  // rounds of 10 ms.
  for (int i = 0; i < 200 && !fs::exists(target); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(target));
  fs::remove_all(folder);
}

TEST(LinuxSystem, ShellOpenRefusesEmptyAndOptionLikeTargetsAndMissingOpeners) {
  platform::LinuxSystem system("touch");
  EXPECT_FALSE(system.ShellOpen(nullptr));
  EXPECT_FALSE(system.ShellOpen(""));
  // A target that begins with a dash is refused, so the opener never sees it as an option.
  EXPECT_FALSE(system.ShellOpen("--version"));
  platform::LinuxSystem missing("no-such-opener-program");
  EXPECT_FALSE(missing.ShellOpen("https://example.org"));
}

TEST(LinuxSystem, MachineFacts) {
  platform::LinuxSystem system;
  uint64_t total = 0, available = 0;
  system.Memory(&total, &available);
  EXPECT_GT(total, 0u);
  EXPECT_LE(available, total);
  EXPECT_GT(system.Version().major, 0);
  const std::string folder = system.ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ('/', folder.back());
  // The test binary itself lies in the folder, so the folder is the one that holds the running
  // executable.
  EXPECT_TRUE(fs::exists(folder + "platform_tests"));
}

TEST(LinuxSystem, PowerStatusFromTheBatteryState) {
  struct Case {
    SDL_PowerState state;
    int percent;
    int status;
  };
  // Expected status: -1 while on mains power, charging, charged or with no battery. The percentage
  // when on battery. 255 when on battery with an unknown percentage. -2 when the state is unknown.
  const Case cases[] = {
      {SDL_POWERSTATE_CHARGING, 40, -1}, {SDL_POWERSTATE_CHARGED, 100, -1}, {SDL_POWERSTATE_NO_BATTERY, -1, -1},
      {SDL_POWERSTATE_ON_BATTERY, 57, 57}, {SDL_POWERSTATE_ON_BATTERY, -1, 255}, {SDL_POWERSTATE_UNKNOWN, -1, -2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status, platform::PowerStatusFromSdl(c.state, c.percent)) << c.state;
}

}  // namespace
