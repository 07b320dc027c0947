// The window of test runs: the desktop size it reports, scripted input handed out before the frame
// it is meant for (with the keys and buttons it holds and the pointer it places), and the end of
// the run reported as the window going away.
#include "src/Launch/HookWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fake/FakeWindow.h"

namespace {

using platform::WindowMessage;
using platform::WindowMessageType;

class HookWindowTest : public ::testing::Test {
 protected:
  // The messages handed out now, in order.
  std::vector<WindowMessage> Drain() {
    std::vector<WindowMessage> messages;
    WindowMessage message;
    while (messages.size() < 100 && window.PollMessage(&message)) messages.push_back(message);
    return messages;
  }

  std::shared_ptr<platform::FakeWindow> real = std::make_shared<platform::FakeWindow>();
  Tamberin::HookWindow window{real};
};

TEST_F(HookWindowTest, TheDesktopSizeIsTheRealOneUnlessSet) {
  int width = 0, height = 0;
  window.DesktopSize(&width, &height);
  EXPECT_EQ(real->desktopWidth, width);
  window.SetDesktopSize(1280, 1024);
  window.DesktopSize(&width, &height);
  EXPECT_EQ(1280, width);
  EXPECT_EQ(1024, height);
}

TEST_F(HookWindowTest, InputComesBeforeItsFrameAndHoldsKeysButtonsAndThePointer) {
  std::vector<Tamberin::SScriptedInput> input;
  std::string error;
  ASSERT_TRUE(Tamberin::ParseInputScript("1 move 40 50\n2 key 65 A\n2 down 1\n3 keyup 65\n3 up 1\n", &input, &error));
  window.SetInput(input);

  std::vector<WindowMessage> first = Drain();
  ASSERT_EQ(1u, first.size()) << "frame 1's move only";
  EXPECT_EQ(WindowMessageType::MouseMove, first[0].type);
  int x = 0, y = 0;
  EXPECT_TRUE(window.CursorPosition(&x, &y));
  EXPECT_EQ(40, x);
  EXPECT_EQ(50, y);
  EXPECT_FALSE(window.KeyHeld(65));

  window.SetFramesDone(1);
  const std::vector<WindowMessage> second = Drain();
  ASSERT_EQ(2u, second.size());
  EXPECT_EQ(WindowMessageType::KeyDown, second[0].type);
  EXPECT_EQ('A', second[0].chr);
  EXPECT_EQ(WindowMessageType::ButtonDown, second[1].type);
  EXPECT_EQ(40, second[1].x) << "where the pointer is";
  EXPECT_TRUE(window.KeyHeld(65));
  EXPECT_TRUE(window.KeyHeld(1));

  window.SetFramesDone(2);
  EXPECT_EQ(2u, Drain().size());
  EXPECT_FALSE(window.KeyHeld(65));
  EXPECT_FALSE(window.KeyHeld(1));
}

TEST_F(HookWindowTest, AnEndedRunReportsTheWindowGone) {
  window.EndRun();
  WindowMessage message;
  ASSERT_TRUE(window.PollMessage(&message));
  EXPECT_EQ(WindowMessageType::Destroy, message.type);
}

}  // namespace
