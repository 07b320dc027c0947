/*
 * Runs the engine on the real desktop services with a temporary folder as its app folder and a log
 * file there, then opens the window in Start. Start records the size that Screen later compares
 * with what the device reports.
 */
#include "DesktopEngineFixture.h"

#include <cstdlib>
#include <fstream>

#include "PinLibraries.h"

void DesktopEngineFixture::SetUp() {
  // The last argument 0 keeps a video driver already set in the environment, so offscreen is only
  // the default.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
  platform::Services services = platform::MakeDesktopServices();
  // The graphics service is kept so Screen can read pixels straight from the device.
  device = services.graphics;
  vela->UseServices(services);
  vela->SetAppFolder(folder.Path());
  vela->State_SetBool(velaBool_Windowed, true);
  vela->State_SetText(velaText_LogFile, (folder / "test.log").c_str());
}

void DesktopEngineFixture::TearDown() { vela->System_Release(); }

void DesktopEngineFixture::Start(int w, int h) {
  width = w;
  height = h;
  vela->State_SetInt(velaInt_ScreenWidth, w);
  vela->State_SetInt(velaInt_ScreenHeight, h);
  ASSERT_TRUE(vela->System_Initiate()) << vela->System_GetLastError();
  testsupport::PinLoadedLibraries();
}

std::vector<std::string> DesktopEngineFixture::LogLines() const {
  std::vector<std::string> lines;
  std::ifstream in(folder / "test.log");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<uint32_t> DesktopEngineFixture::Screen() const {
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  // A size mismatch fails the test through EXPECT, but the pixels are still returned.
  EXPECT_TRUE(device->ReadBackBuffer(&pixels, &w, &h));
  EXPECT_EQ(width, w);
  EXPECT_EQ(height, h);
  return pixels;
}
