// A test run's sound keeps the fixed clock's time: the hooks' clock drives the real main loop on
// the desktop services, every frame takes longer on the machine than the step it stands for, and
// the sounds opened on the default device have played exactly the frames' time.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "AudioFiles.h"
#include "PinLibraries.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "engine/Interface/VELA_Impl.h"
#include "platform/audio/AudioLibrary.h"
#include "src/Launch/TestHooks.h"

namespace {

constexpr int kRate = 48000;
constexpr int kStepMilliseconds = 17;
// Frames after the one the sounds start in.
constexpr int kSteps = 60;

struct SlowRun {
  std::vector<platform::OutputStreamPtr> sounds;
  int frames = 0;
  std::vector<int> positions;
};
SlowRun* g_run = nullptr;

bool SlowFrame() {
  SlowRun& run = *g_run;
  if (++run.frames == 1)
    for (const platform::OutputStreamPtr& sound : run.sounds) sound->play();
  // A machine slower than the clock: each frame takes longer than the step it stands for.
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * kStepMilliseconds));
  if (run.frames <= kSteps) return false;
  for (const platform::OutputStreamPtr& sound : run.sounds) run.positions.push_back(sound->getPosition());
  return true;
}

// Opens the sounds on the default device, as the game opens its device once the hooks are in
// place, and runs the loop until the frames are done.
void RunSlowFrames(VELA_Impl& vela, const std::string& file, SlowRun* run) {
  {
    const platform::AudioDevicePtr device = platform::AdrOpenDevice();
    ASSERT_NE(nullptr, device);
    for (const bool streaming : {false, true}) {
      platform::OutputStreamPtr sound =
          platform::AdrOpenSound(device, platform::AdrOpenSampleSource(file.c_str()), streaming);
      ASSERT_NE(nullptr, sound) << streaming;
      run->sounds.push_back(std::move(sound));
    }
  }
  ASSERT_TRUE(vela.System_Initiate()) << vela.System_GetLastError();
  testsupport::PinLoadedLibraries();
  g_run = run;
  EXPECT_TRUE(vela.System_Start());
  g_run = nullptr;
}

TEST(FixedStepSound, SoundsPlayTheFramesTimeHoweverSlowTheMachine) {
  testsupport::ScopedEnv environment;
  environment.Set("GAME_FIXED_DT", "0.017");
  if (!std::getenv("SDL_VIDEODRIVER")) environment.Set("SDL_VIDEODRIVER", "offscreen");
  testsupport::TempFolder folder;
  // Longer than the frames last on the machine, so a sound on the machine's time is still playing.
  const std::string file = folder / "long.wav";
  ASSERT_TRUE(testsupport::WriteAudio(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kRate,
                                      testsupport::Sine(6 * kRate, 2, 100, 0.5f)));
  Tamberin::TestHooks hooks;
  std::string error;
  ASSERT_TRUE(hooks.ReadEnvironment(&error)) << error;

  auto* vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
  hooks.Install(*vela);
  vela->SetAppFolder(folder.Path());
  vela->State_SetBool(velaBool_Windowed, true);
  vela->State_SetInt(velaInt_ScreenWidth, 320);
  vela->State_SetInt(velaInt_ScreenHeight, 240);
  vela->State_SetInt(velaInt_FrameRate, 300);
  vela->State_SetText(velaText_LogFile, (folder / "test.log").c_str());
  vela->State_SetFunc(velaFunc_Frame, SlowFrame);
  SlowRun run;
  RunSlowFrames(*vela, file, &run);
  // The device goes with the hooks' clock, and with it the stand-in for the default output.
  run.sounds.clear();
  vela->System_Release();

  ASSERT_EQ(kSteps + 1, run.frames);
  // Both the sound decoded whole and the one refilled as it plays, in the file's frames.
  const int expected = kSteps * kStepMilliseconds * kRate / 1000;
  ASSERT_EQ(2u, run.positions.size());
  EXPECT_EQ(expected, run.positions[0]) << "decoded whole";
  EXPECT_EQ(expected, run.positions[1]) << "streamed";
}

}  // namespace
