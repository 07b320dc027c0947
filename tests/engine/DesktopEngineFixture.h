// The engine on the real desktop services, headless (SDL offscreen, Mesa llvmpipe): a window of
// a given logical size, a log file, and the logical back buffer read back for pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Interface/VELA_Impl.h"

class DesktopEngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the window; states that must precede it are set by the test before.
  void Start(int width, int height);
  std::vector<std::string> LogLines() const;
  // The back buffer, ARGB, row by row from the top.
  std::vector<uint32_t> Screen() const;

  VELA_Impl* vela = nullptr;
  std::shared_ptr<platform::GraphicsDevice> device;
  testsupport::TempFolder folder;
  int width = 0;
  int height = 0;
};
