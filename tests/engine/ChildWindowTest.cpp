// The engine on a real X11 desktop, an X server of each test's own: embedded in a host window made
// by the test, where input, focus and the host's closing arrive through the engine's own pumping,
// one frame per call; a top-level window closed through the window manager; and mouse buttons held
// alike whether the mouse presses them or a program pushes them into SDL's queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "PinLibraries.h"
#include "ScopedEnv.h"
#include "SdlEvents.h"
#include "TempFolder.h"
#include "X11Desktop.h"
#include "XvfbScreen.h"
#include "engine/Interface/VELA_Impl.h"

namespace {

std::function<bool()> g_frame;
std::function<bool()> g_exit;
int g_focusLosses = 0;

bool Frame() { return g_frame ? g_frame() : false; }
bool Exit() { return g_exit ? g_exit() : true; }
bool FocusLost() { return ++g_focusLosses, false; }

class ChildWindowTest : public ::testing::Test {
 protected:
  // The pointer, the focus and the stacking of windows belong to the whole display: a window of
  // another program on a shared one could take the pointer these tests put on theirs.
  void SetUp() override {
    ASSERT_FALSE(screen.Display().empty()) << "Xvfb did not start";
    env.Set("DISPLAY", screen.Display().c_str());
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("SDL_VIDEODRIVER", "x11");
    desktop = std::make_unique<testsupport::X11Desktop>();
    ASSERT_TRUE(desktop->Connected());

    vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
    vela->State_SetText(velaText_LogFile, (folder / "test.log").c_str());
    vela->State_SetInt(velaInt_ScreenWidth, 320);
    vela->State_SetInt(velaInt_ScreenHeight, 240);
    vela->State_SetFunc(velaFunc_Frame, Frame);
    vela->State_SetFunc(velaFunc_Exit, Exit);
    vela->State_SetFunc(velaFunc_FocusLost, FocusLost);
  }

  void TearDown() override {
    if (vela) vela->System_Release();
    desktop.reset();
    g_frame = nullptr;
    g_exit = nullptr;
    g_focusLosses = 0;
    SDL_ResetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
  }

  unsigned long EngineWindow() {
    return testsupport::X11Desktop::WindowOf(static_cast<SDL_Window*>(vela->State_GetWindow(velaHwnd_Window)));
  }

  // Calls the engine once a frame, as a host's loop does, until the condition holds: X events
  // travel from one connection to another, so they take a moment, and on a busy machine a long
  // one. The limit only keeps a lost event from hanging the test.
  bool CallUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      vela->System_Start();
      SDL_Delay(2);
    }
    return done();
  }

  testsupport::XvfbScreen screen{1024, 768};
  testsupport::ScopedEnv env;
  testsupport::TempFolder folder;
  std::unique_ptr<testsupport::X11Desktop> desktop;
  VELA_Impl* vela = nullptr;
};

TEST_F(ChildWindowTest, EmbeddedWindowIsAChildOfTheHostAndHearsInputFocusAndClosing) {
  const unsigned long host = desktop->CreateHost(400, 300);
  vela->State_SetWindow(velaHwnd_Parent, reinterpret_cast<void*>(uintptr_t(host)));
  ASSERT_TRUE(vela->System_Initiate()) << vela->System_GetLastError();
  testsupport::PinLoadedLibraries();

  const unsigned long child = EngineWindow();
  ASSERT_NE(0u, child);
  EXPECT_EQ(host, desktop->ParentOf(child));
  const testsupport::X11Geometry geometry = desktop->GeometryOf(child);
  EXPECT_EQ(0, geometry.x);
  EXPECT_EQ(0, geometry.y);
  EXPECT_EQ(320, geometry.width);
  EXPECT_EQ(240, geometry.height);
  EXPECT_TRUE(geometry.viewable);

  int frames = 0;
  bool keyA = false;
  g_frame = [&] {
    ++frames;
    keyA |= vela->Input_KeyPressed('A');
    return false;
  };
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(1, frames) << "one frame per call";

  desktop->WarpPointer(child, 50, 60);
  float x = 0, y = 0;
  EXPECT_TRUE(CallUntil([&] {
    vela->Input_ReadMouse(&x, &y);
    return x == 50.0f && y == 60.0f;
  })) << "the mouse is at " << x << ", " << y;

  // Keys go to the window that has the keyboard focus.
  desktop->Focus(child);
  desktop->SendKeyPress(child, 'a');
  EXPECT_TRUE(CallUntil([&] { return keyA; })) << "focus and keys arrive";

  desktop->Focus(host);
  EXPECT_TRUE(CallUntil([&] { return g_focusLosses > 0; })) << "losing the focus arrives";

  // The host closes: its window goes, and the engine's with it.
  desktop->DestroyWindow(host);
  int seen = -1;
  CallUntil([&] { return std::exchange(seen, frames) == frames; });  // until a call runs no frame
  const int after = frames;
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(after, frames) << "no frames once the host window is gone";
  vela->System_Finish();
  EXPECT_EQ(nullptr, vela->State_GetWindow(velaHwnd_Window));
}

TEST_F(ChildWindowTest, OneClickOnTheCloseButtonAsksTheExitCallbackOnce) {
  vela->State_SetBool(velaBool_Windowed, true);
  vela->State_SetBool(velaBool_RunUnfocused, true);  // no window manager gives the window the focus
  ASSERT_TRUE(vela->System_Initiate()) << vela->System_GetLastError();
  testsupport::PinLoadedLibraries();
  desktop->SendCloseRequest(EngineWindow());

  int asked = 0;
  g_exit = [&] { return ++asked, false; };
  int frames = 0;
  g_frame = [&] { return ++frames == 100; };
  ASSERT_TRUE(vela->System_Start());
  EXPECT_EQ(1, asked);
  EXPECT_EQ(100, frames) << "refused: the loop runs on";
}

TEST_F(ChildWindowTest, ButtonsOfTheMouseAndPushedOnesAreHeldAlike) {
  // Without a window manager the window takes the focus as the pointer enters it, and SDL drops a
  // press that comes within a few milliseconds of that unless clicks through the focus are on; on
  // a busy machine no fixed wait is sure to be long enough.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  vela->State_SetBool(velaBool_Windowed, true);
  vela->State_SetBool(velaBool_RunUnfocused, true);
  ASSERT_TRUE(vela->System_Initiate()) << vela->System_GetLastError();
  testsupport::PinLoadedLibraries();
  const unsigned long window = EngineWindow();
  ASSERT_NE(0u, window);
  g_frame = [] { return true; };  // one frame per call
  auto held = [this] { return vela->Input_GetKeyState(1); };

  desktop->WarpPointer(window, 40, 30);
  float x = 0, y = 0;
  ASSERT_TRUE(CallUntil([&] {
    vela->Input_ReadMouse(&x, &y);
    return x == 40.0f && y == 30.0f;
  })) << "the mouse is at " << x << ", " << y;
  desktop->PressButton(1, true);

  EXPECT_TRUE(CallUntil(held)) << "a press of the mouse";
  vela->System_Start();
  EXPECT_TRUE(held()) << "held on in the frames after it";
  desktop->PressButton(1, false);
  EXPECT_TRUE(CallUntil([&] { return !held(); })) << "its release";

  SDL_Event pushed = testsupport::ButtonEvent(SDL_GetWindowID(static_cast<SDL_Window*>(
                                                  vela->State_GetWindow(velaHwnd_Window))),
                                              true, SDL_BUTTON_LEFT, 40, 30);
  ASSERT_EQ(1, SDL_PushEvent(&pushed));
  vela->System_Start();
  EXPECT_TRUE(held()) << "a pushed press";
  vela->System_Start();
  EXPECT_TRUE(held());
  pushed.type = SDL_MOUSEBUTTONUP;
  ASSERT_EQ(1, SDL_PushEvent(&pushed));
  vela->System_Start();
  EXPECT_FALSE(held()) << "a pushed release";
}

}  // namespace
