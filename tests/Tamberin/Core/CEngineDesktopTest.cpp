// The engine object on the real desktop services, headless: it starts from the demo's app.ini and
// resource script, runs a few frames in the engine's main loop and shuts down, leaving both logs
// in the data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "EngineLogs.h"
#include "FileBytes.h"
#include "PinLibraries.h"
#include "TempFolder.h"
#include "Tamberin/Core/App/CEngine.h"
#include "engine/Interface/VELA_Impl.h"

namespace {

// Set up as a game's own engine would be, with the data folder the test supplies.
class DesktopEngine final : public OrrinFramework::CEngine {
 public:
  explicit DesktopEngine(const std::string& dataFolder) {
    caption_ = "Desktop";
    screenWidth_ = 1024.0f;
    screenHeight_ = 768.0f;
    // Kept with backslashes; the log records this string as given.
    resourceScript_ = "data\\Resource\\main.res";
    dataFolder_ = dataFolder;
  }
  // quit_ is set on the third call, so System_Start returns after three frames.
  bool Update(float) override {
    quit_ = ++frames == 3;
    return false;
  }
  int frames = 0;
};

TEST(CEngineDesktop, StartsFromTheSettingsRunsFramesAndShutsDown) {
  // The last argument 0 keeps a driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  testsupport::TempFolder data;
  VELA_Impl* vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
  // The source folder holds the demo's app.ini and resource script.
  vela->SetAppFolder(VELA_SOURCE_DIR);
  {
    DesktopEngine engine(data.Path());
    ASSERT_TRUE(engine.Initialize());
    testsupport::PinLoadedLibraries();
    // The first start copies app.ini byte for byte into the data folder.
    EXPECT_EQ(testsupport::ReadBytes(std::string(VELA_SOURCE_DIR) + "/app.ini"), testsupport::ReadBytes(data / "app.ini"));
    EXPECT_TRUE(vela->State_GetBool(velaBool_Windowed));
    EXPECT_TRUE(vela->State_GetBool(velaBool_HideCursor));
    vela->State_SetInt(velaInt_FrameRate, 0);
    EXPECT_TRUE(vela->System_Start());
    EXPECT_EQ(3, engine.frames);
  }
  // The engine object is gone by here; releasing the test's own reference is what logs "VELA is
  // destroyed".
  vela->System_Release();

  const std::vector<std::string> steps = testsupport::EngineSteps(data / "app.log");
  const std::vector<std::string> expectedSteps = {
      "Production name: Desktop ( version:  )",
      "----HINT: VELA is created.",
      "----HINT: AudioManager is created.",
      "----HINT: Audio device is created.",
      "----HINT: ResourceManager is created. Resource file: data\\Resource\\main.res",
      "----HINT: Init resource group is loaded.",
      "----HINT: EntityManager is destroyed (0).",
      "----HINT: AudioManager is destroyed (0).",
      "----HINT: ResourceManager is destroyed.",
      "----HINT: VELA is destroyed.",
  };
  EXPECT_EQ(expectedSteps, steps);
  const std::vector<std::string> entries = testsupport::HtmlLogEntries(data / "Log.html");
  // The path line plus the ten steps: index 6 is the loaded group (after the path, production name
  // and four creations) and index 10 the last step.
  ASSERT_EQ(11u, entries.size());
  EXPECT_EQ(0u, entries[0].find("Info: Executable file path: /"));
  EXPECT_EQ("Info: Init resource group is loaded.", entries[6]);
  EXPECT_EQ("Info: VELA is destroyed.", entries[10]);
  const std::string log = testsupport::ReadBytes(data / "Log.html");
  EXPECT_NE(std::string::npos, log.find("Computername: "));
}

}  // namespace
