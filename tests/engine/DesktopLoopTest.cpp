// The engine on the real desktop services: an SDL window opened headless, the loop driven for a
// few frames by a frame function that stops it, and the window closed again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "PinLibraries.h"
#include "engine/Interface/VELA.h"

namespace {

VELA* g_vela = nullptr;
int g_frames = 0;

bool CountFrames() { return ++g_frames == 5; }

TEST(DesktopLoop, RealWindowRunsFramesUntilTheFrameFunctionStops) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  g_frames = 0;  // a repeated run counts afresh
  g_vela = velaAcquire(VELA_VERSION);
  g_vela->State_SetBool(velaBool_Windowed, true);
  g_vela->State_SetInt(velaInt_ScreenWidth, 320);
  g_vela->State_SetInt(velaInt_ScreenHeight, 240);
  g_vela->State_SetInt(velaInt_FrameRate, 100);
  g_vela->State_SetFunc(velaFunc_Frame, CountFrames);
  ASSERT_TRUE(g_vela->System_Initiate()) << g_vela->System_GetLastError();
  testsupport::PinLoadedLibraries();
  EXPECT_NE(nullptr, g_vela->State_GetWindow(velaHwnd_Window));
  EXPECT_TRUE(g_vela->System_Start());
  EXPECT_EQ(5, g_frames);
  EXPECT_GT(g_vela->Timer_TotalTime(), 0.0f);
  g_vela->System_Finish();
  EXPECT_EQ(nullptr, g_vela->State_GetWindow(velaHwnd_Window));
  g_vela->System_Release();
}

// The desktop is asked for its size before the window exists: the answer must be the real one.
TEST(DesktopLoop, WindowedWindowOpensCentredOnTheDesktop) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  VELA* vela = velaAcquire(VELA_VERSION);
  vela->State_SetBool(velaBool_Windowed, true);
  vela->State_SetInt(velaInt_ScreenWidth, 320);
  vela->State_SetInt(velaInt_ScreenHeight, 240);
  ASSERT_TRUE(vela->System_Initiate()) << vela->System_GetLastError();
  testsupport::PinLoadedLibraries();
  SDL_DisplayMode desktop;
  ASSERT_EQ(0, SDL_GetDesktopDisplayMode(0, &desktop)) << SDL_GetError();
  ASSERT_GT(desktop.w, 320);
  int x = -1, y = -1;
  SDL_GetWindowPosition(static_cast<SDL_Window*>(vela->State_GetWindow(velaHwnd_Window)), &x, &y);
  EXPECT_EQ((desktop.w - 320) / 2, x);
  EXPECT_EQ((desktop.h - 240) / 2, y);
  vela->System_Release();
}

// The offscreen driver stands for any desktop that is not X11 (Wayland too).
TEST(DesktopLoop, AHostWindowOutsideX11IsRefusedWithTheReason) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  VELA* vela = velaAcquire(VELA_VERSION);
  int host = 0;
  vela->State_SetWindow(velaHwnd_Parent, &host);
  EXPECT_FALSE(vela->System_Initiate());
  testsupport::PinLoadedLibraries();
  EXPECT_STREQ("Can't create window: a host window can only be used on an X11 desktop, and this one is \"offscreen\"",
               vela->System_GetLastError());
  EXPECT_EQ(nullptr, vela->State_GetWindow(velaHwnd_Window));
  vela->System_Release();
}

}  // namespace
