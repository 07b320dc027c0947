/*
 * Checks the engine's state setters and getters against the fixture's recording window and
 * graphics device. The tests cover which states freeze once Initiate has made the device, which
 * ids are ignored, read only or always read back empty, and how text states become files beside
 * the program. They also cover how the log file and the windowed flag behave. Each test sets
 * states through State_Set* calls and reads them back through State_Get* or the fixture's window
 * and graphics records. Where a set falls relative to Initiate is what most tests turn on.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"

namespace {

using StatesTest = EngineFixture;

// Serves as the function pointer handed to State_SetFunc; the tests compare its address when the
// state is read back.
bool Callback() { return true; }

TEST_F(StatesTest, DeviceBoundStatesAreFixedOnceTheDeviceExists) {
  // Each case pairs a state with the value set before the device exists and the value tried
  // afterwards; the later value must be ignored, e.g. ScreenWidth stays 1024 after 640 is set.
  struct Case {
    velaIntState state;
    int before;
    int after;
  };
  const Case cases[] = {
      {velaInt_ScreenWidth, 1024, 640},
      {velaInt_ScreenHeight, 768, 480},
      {velaInt_ScreenBpp, 16, 32},
  };
  for (const Case& c : cases) vela->State_SetInt(c.state, c.before);
  // Set before Initiate, so the later attempt to clear it can be shown to have no effect.
  vela->State_SetBool(velaBool_DepthBuffer, true);
  Initiate();
  for (const Case& c : cases) {
    vela->State_SetInt(c.state, c.after);
    EXPECT_EQ(c.before, vela->State_GetInt(c.state)) << c.state;
  }
  vela->State_SetBool(velaBool_DepthBuffer, false);
  // Still true: like the screen size and depth, the depth buffer flag is fixed once the device
  // exists.
  EXPECT_TRUE(vela->State_GetBool(velaBool_DepthBuffer));

  // Always settable.
  vela->State_SetInt(velaInt_FrameRate, 60);
  vela->State_SetInt(velaInt_EffectVolume, 40);
  vela->State_SetBool(velaBool_TextureFilter, false);
  vela->State_SetBool(velaBool_RunUnfocused, true);
  EXPECT_EQ(60, vela->State_GetInt(velaInt_FrameRate));
  EXPECT_EQ(40, vela->State_GetInt(velaInt_EffectVolume));
  EXPECT_FALSE(vela->State_GetBool(velaBool_TextureFilter));
  EXPECT_TRUE(vela->State_GetBool(velaBool_RunUnfocused));
}

TEST_F(StatesTest, UnknownIdsAreIgnoredAndReadAsNothing) {
  // Casting out-of-range numbers to the state enums reaches the engine's fallback: sets are
  // dropped and gets give false, 0 or nullptr.
  vela->State_SetBool(static_cast<velaBoolState>(7), true);
  EXPECT_FALSE(vela->State_GetBool(static_cast<velaBoolState>(7)));
  vela->State_SetInt(static_cast<velaIntState>(99), 5);
  EXPECT_EQ(0, vela->State_GetInt(static_cast<velaIntState>(99)));
  vela->State_SetFunc(static_cast<velaFuncState>(99), Callback);
  EXPECT_EQ(nullptr, vela->State_GetFunc(static_cast<velaFuncState>(99)));
  EXPECT_EQ(nullptr, vela->State_GetText(static_cast<velaTextState>(99)));
  EXPECT_EQ(nullptr, vela->State_GetWindow(static_cast<velaHwndState>(99)));
  // PowerStatus only reports; the 50 is dropped and the engine's own value, here -2, is read back.
  vela->State_SetInt(velaInt_PowerStatus, 50);
  EXPECT_EQ(-2, vela->State_GetInt(velaInt_PowerStatus)) << "read only";
}

TEST_F(StatesTest, SomeStatesReadBackAsNothingWhateverWasSet) {
  // FrameSync is accepted but always reads back false in this test.
  vela->State_SetBool(velaBool_FrameSync, true);
  EXPECT_FALSE(vela->State_GetBool(velaBool_FrameSync));

  // Three callback states read back null after being set, while the five in the next loop return
  // the stored pointer.
  for (velaFuncState state : {velaFunc_GfxRestore, velaFunc_AfterToggle, velaFunc_BeforeToggle}) {
    vela->State_SetFunc(state, Callback);
    EXPECT_EQ(nullptr, vela->State_GetFunc(state)) << state;
  }
  for (velaFuncState state : {velaFunc_Frame, velaFunc_Render, velaFunc_FocusLost, velaFunc_FocusGain, velaFunc_Exit}) {
    vela->State_SetFunc(state, Callback);
    EXPECT_EQ(&Callback, vela->State_GetFunc(state)) << state;
  }
}

TEST_F(StatesTest, ParentWindowOnlyBeforeTheWindowExists) {
  int host = 0;
  // Window is read only, and before Initiate there is no window, so it reads null.
  vela->State_SetWindow(velaHwnd_Window, &host);
  EXPECT_EQ(nullptr, vela->State_GetWindow(velaHwnd_Window)) << "read only";
  Initiate();
  // Once the window exists the parent can no longer be set, and Window returns the fixture
  // window's handle.
  vela->State_SetWindow(velaHwnd_Parent, &host);
  EXPECT_EQ(nullptr, vela->State_GetWindow(velaHwnd_Parent));
  EXPECT_EQ(window->Handle(), vela->State_GetWindow(velaHwnd_Window));
}

TEST_F(StatesTest, TextStates) {
  const char* icon = "game.bmp";
  vela->State_SetText(velaText_Icon, icon);
  // Pointers, not strings, are compared, so the engine must hand back the very pointer it was
  // given.
  EXPECT_EQ(icon, vela->State_GetText(velaText_Icon)) << "the caller's pointer is kept";

  // A 300-character title comes back cut to its first 255 characters.
  vela->State_SetText(velaText_Title, std::string(300, 't').c_str());
  EXPECT_EQ(std::string(255, 't'), vela->State_GetText(velaText_Title));
  Initiate();
  // After Initiate the title goes straight to the window.
  vela->State_SetText(velaText_Title, "Running");
  EXPECT_EQ("Running", window->Title());

  vela->State_SetText(velaText_IniFile, "conf\\app.ini");
  // The backslash is turned into a slash and the name resolved under the program's folder; null
  // then clears the state.
  EXPECT_EQ(TempPath("conf/app.ini"), vela->State_GetText(velaText_IniFile));
  vela->State_SetText(velaText_IniFile, nullptr);
  EXPECT_EQ(nullptr, vela->State_GetText(velaText_IniFile));
}

// Content written on Windows: backslashes and whatever letter case the folders have on disk.
TEST_F(StatesTest, IconAndLogFileAreFoundBesideTheProgramThroughTheResolver) {
  vela->State_SetText(velaText_Icon, "game.bmp");
  // Before Initiate the icon name is only stored; the window receives it resolved under TempPath,
  // where the fixture places the program.
  Initiate();
  EXPECT_EQ(TempPath("game.bmp"), window->Icon()) << "beside the program, not in the working folder";
  vela->State_SetText(velaText_Icon, "Art\\icon.bmp");
  EXPECT_EQ(TempPath("Art/icon.bmp"), window->Icon());

  // The folder exists as Logs but is asked for as LOGS, so the resolver must match folder names
  // whatever their letter case.
  std::filesystem::create_directory(TempPath("Logs"));
  vela->State_SetText(velaText_LogFile, "LOGS\\run.log");
  EXPECT_EQ(TempPath("Logs/run.log"), vela->State_GetText(velaText_LogFile));
  vela->System_WriteLog("found");
  std::ifstream in(TempPath("Logs/run.log"));
  EXPECT_EQ("found\n", std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST_F(StatesTest, SettingTheLogFileTruncatesItAndAnUnwritablePathClearsIt) {
  {
    std::ofstream old(TempPath("old.log"));
    old << "yesterday\n";
  }
  // Setting the log file empties the old content at once, before anything is logged.
  vela->State_SetText(velaText_LogFile, "old.log");
  EXPECT_EQ(TempPath("old.log"), vela->State_GetText(velaText_LogFile));
  std::ifstream in(TempPath("old.log"));
  EXPECT_EQ(std::string(), std::string(std::istreambuf_iterator<char>(in), {}));

  // The folders don't exist, so the file can't be opened and the state reads null rather than
  // keeping the old log.
  vela->State_SetText(velaText_LogFile, "missing/folder/app.log");
  EXPECT_EQ(nullptr, vela->State_GetText(velaText_LogFile));
}

// Something else in the log's place: the engine goes on without its log and touches neither what
// a link points to nor a pipe (which would also stall the start without a reader).
TEST_F(StatesTest, TheLogIsNoLinkAndNoPipe) {
  const std::string victim = TempPath("elsewhere.txt");
  std::ofstream(victim) << "keep me\n";
  // The link points at a regular file whose content must survive; the FIFO sits at the other log
  // name.
  std::filesystem::create_symlink(victim, TempPath("linked.log"));
  ASSERT_EQ(0, mkfifo(TempPath("piped.log").c_str(), 0644));
  // Reader and writer at once, so neither the old open nor the test can wait on the pipe.
  const int pipe = open(TempPath("piped.log").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_LE(0, pipe);

  // Both names must be refused, and WriteLog after each must write nowhere.
  for (const char* name : {"linked.log", "piped.log"}) {
    vela->State_SetText(velaText_LogFile, name);
    EXPECT_EQ(nullptr, vela->State_GetText(velaText_LogFile)) << name;
    vela->System_WriteLog("a line for %s", name);
  }
  std::ifstream in(victim);
  EXPECT_EQ("keep me\n", std::string(std::istreambuf_iterator<char>(in), {}));
  char buffer[64];
  // Nothing was written and the descriptor is non-blocking, so read returns -1 instead of waiting;
  // a successful read would mean a log line reached the pipe.
  EXPECT_EQ(-1, read(pipe, buffer, sizeof buffer)) << "the pipe got lines";
  close(pipe);

  // A plain file still works afterwards, so the refusal applies only to the link and the pipe.
  vela->State_SetText(velaText_LogFile, "app.log");
  vela->System_WriteLog("a regular log");
  std::ifstream log(TempPath("app.log"));
  EXPECT_EQ("a regular log\n", std::string(std::istreambuf_iterator<char>(log), {}));
}

TEST_F(StatesTest, WindowedStateBeforeTheDeviceIsStoredAndAfterItSwitchesTheWindow) {
  vela->State_SetBool(velaBool_Windowed, true);
  Initiate();
  EXPECT_TRUE(window->Windowed());
  // ApplyCount counts mode changes applied to the window; switching to full screen adds exactly
  // one.
  const int applied = window->ApplyCount();
  vela->State_SetBool(velaBool_Windowed, false);
  EXPECT_FALSE(vela->State_GetBool(velaBool_Windowed));
  EXPECT_FALSE(window->Windowed());
  EXPECT_EQ(applied + 1, window->ApplyCount());
  // Setting the value already in force applies nothing.
  vela->State_SetBool(velaBool_Windowed, false);
  EXPECT_EQ(applied + 1, window->ApplyCount()) << "no change, no switch";
}

// Full screen asked for at the start and later: a desktop that refuses it leaves a window, and the
// engine says so and makes its back buffer for it; once full screen is granted both follow.
TEST_F(StatesTest, WindowedStateIsWhatTheDesktopGrants) {
  // The fixture window stays windowed whatever is asked, so the engine must report windowed and
  // build its back buffer with windowed parameters.
  window->refuseFullScreen = true;
  vela->State_SetBool(velaBool_Windowed, false);
  Initiate();
  EXPECT_TRUE(window->Windowed());
  EXPECT_TRUE(vela->State_GetBool(velaBool_Windowed));
  EXPECT_TRUE(graphics->params.windowed);

  // A second request while the desktop still refuses changes neither the state nor the device
  // parameters.
  vela->State_SetBool(velaBool_Windowed, false);
  EXPECT_TRUE(vela->State_GetBool(velaBool_Windowed));
  EXPECT_TRUE(graphics->params.windowed);

  window->refuseFullScreen = false;
  // Now allowed, the same request switches the window, the state and the device parameters
  // together.
  vela->State_SetBool(velaBool_Windowed, false);
  EXPECT_FALSE(window->Windowed());
  EXPECT_FALSE(vela->State_GetBool(velaBool_Windowed));
  EXPECT_FALSE(graphics->params.windowed);
}

}  // namespace
