// A real SDL window, headless through the offscreen video driver.
#include "platform/SdlWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "PinLibraries.h"

namespace {

TEST(SdlWindow, OpensPumpsAndClosesHeadless) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::SdlWindow window;
  platform::WindowDesc desc;
  desc.title = "test";
  desc.width = 320;
  desc.height = 240;
  desc.windowed = true;
  desc.windowedRect = {10, 10, 330, 250};
  ASSERT_TRUE(window.Create(desc)) << SDL_GetError();
  testsupport::PinLoadedLibraries();
  EXPECT_NE(nullptr, window.Handle());
  EXPECT_FALSE(window.Create(desc)) << "one window at a time";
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

  window.ApplyMode(false, desc.windowedRect);
  window.ApplyMode(true, desc.windowedRect);
  window.ShowCursor(nullptr);
  window.ShowCursor(window.ArrowCursor());
  window.Destroy();
  EXPECT_EQ(nullptr, window.Handle());
  EXPECT_FALSE(window.PollMessage(&message));
}

}  // namespace
