#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include "ScopedEnv.h"

namespace {

TEST(MessageBox, MessageBoxWithoutADisplayGoesToStandardError) {
  testsupport::ScopedEnv env;
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", nullptr);
  testing::internal::CaptureStderr();
  platform::ShowMessageBox("Warning", "Sound Card not detected.");
  EXPECT_EQ("Warning: Sound Card not detected.\n", testing::internal::GetCapturedStderr());
}

}  // namespace
