// The tests' desktop on an X server of its own: errors on its connection stay there. Xlib's error
// handler is one for the whole process, and the video library swaps in its own while it makes a
// window or a GL context on the main thread; an error of a test's thread must not reach it then.
#include "X11Desktop.h"

#include <gtest/gtest.h>

#include "ScopedEnv.h"
#include "XvfbScreen.h"

// Last: its macros clash with ordinary names.
#include <X11/Xlib.h>

namespace {

int g_heard = 0;

int Hear(Display*, XErrorEvent*) { return ++g_heard, 0; }

TEST(X11Desktop, ErrorsOnItsConnectionNeverReachTheProcessHandler) {
  testsupport::XvfbScreen screen(320, 240);
  ASSERT_FALSE(screen.Display().empty()) << "Xvfb did not start";
  testsupport::ScopedEnv env;
  env.Set("DISPLAY", screen.Display().c_str());
  testsupport::X11Desktop desktop;
  testsupport::X11Desktop other;
  ASSERT_TRUE(desktop.Connected());
  ASSERT_TRUE(other.Connected());
  const unsigned long gone = desktop.CreateHost(16, 16);
  desktop.DestroyWindow(gone);

  g_heard = 0;
  const XErrorHandler before = XSetErrorHandler(Hear);
  desktop.SendCloseRequest(gone);
  EXPECT_FALSE(desktop.GeometryOf(gone).viewable);
  EXPECT_TRUE(desktop.ReadPixels(gone).empty());
  desktop.Focus(gone);
  EXPECT_TRUE(desktop.ManageWindows());
  EXPECT_FALSE(other.ManageWindows()) << "one window manager at a time";
  XSetErrorHandler(before);
  EXPECT_EQ(0, g_heard);
}

}  // namespace
