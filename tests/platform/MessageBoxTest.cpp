#include "platform/MessageBox.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

#include "BoxScreen.h"
#include "ProcessTable.h"
#include "ScopedEnv.h"
#include "platform/LinuxSystem.h"

namespace {

TEST(MessageBox, MessageBoxWithoutADisplayGoesToStandardError) {
  testsupport::ScopedEnv env;
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", nullptr);
  testing::internal::CaptureStderr();
  platform::ShowMessageBox("Warning", "Sound Card not detected.");
  EXPECT_EQ("Warning: Sound Card not detected.\n", testing::internal::GetCapturedStderr());
}

// On X the box is drawn by a forked copy of the process. A process killed while its box shows
// takes the box along; a program it started (a document it opened) goes on.
TEST(MessageBox, ABoxEndsWithTheProcessThatShowsItAndWhatItOpenedGoesOn) {
  constexpr char kCaption[] = "Warning from a killed process";
  testsupport::BoxScreen screen;
  ASSERT_TRUE(screen.Ready()) << "no X server of the test's own";

  const pid_t shower = screen.ShowInCopy(kCaption, [&] {
    platform::LinuxSystem("sleep").ShellOpen("600");
    platform::ShowMessageBox(kCaption, "Sound Card not detected.");
  });
  ASSERT_LT(0, shower);
  const bool shown = screen.Shows(kCaption);
  std::vector<pid_t> boxes, opened;
  for (const pid_t child : testsupport::ChildrenOf(shower))
    (testsupport::ProcessName(child) == "sleep" ? opened : boxes).push_back(child);
  kill(shower, SIGKILL);
  waitpid(shower, nullptr, 0);

  EXPECT_TRUE(shown) << "no box was shown";
  EXPECT_EQ(1u, opened.size());
  EXPECT_FALSE(boxes.empty()) << "the box is drawn by a copy of the process";
  for (const pid_t box : boxes)
    EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::HasEnded(box); }))
        << "the box's process outlived the process that showed it";
  // The shower's end has been told to its children by the time it could be waited for.
  for (const pid_t program : opened)
    EXPECT_FALSE(testsupport::HasEnded(program) || testsupport::IsBeingKilled(program))
        << "a program the process started ended with it";
  for (const std::vector<pid_t>* started : {&boxes, &opened})
    for (const pid_t left : *started)
      if (!testsupport::HasEnded(left)) kill(left, SIGKILL);
}

}  // namespace
