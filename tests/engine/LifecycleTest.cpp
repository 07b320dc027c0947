/*
 * Acquisition and release of the shared engine, its default states, the log written by start-up
 * and shutdown, error and log text, and shell opening are all checked. The fixture's recording
 * system services supply the version, memory and shell results, and LogLines gives the log's
 * lines.
 */
#include <fstream>

#include "EngineFixture.h"

namespace {

using LifecycleTest = EngineFixture;

// Only VELA_VERSION yields the engine. Repeated acquires give the same object and each adds a
// reference, so the engine outlives the first release and the last release destroys it.
TEST(Acquire, OnlyTheInterfaceVersionGetsTheEngineAndEachAcquireCounts) {
  EXPECT_EQ(nullptr, velaAcquire(0x17F));
  EXPECT_EQ(nullptr, velaAcquire(0));

  VELA* first = velaAcquire(VELA_VERSION);
  VELA* second = velaAcquire(VELA_VERSION);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, second);
  // A changed width shows whether the first release kept the state.
  first->State_SetInt(velaInt_ScreenWidth, 1024);

  first->System_Release();
  EXPECT_EQ(1024, second->State_GetInt(velaInt_ScreenWidth)) << "one reference is still held";
  second->System_Release();

  // The last release destroyed it: a new engine starts from the defaults.
  VELA* fresh = velaAcquire(VELA_VERSION);
  EXPECT_EQ(800, fresh->State_GetInt(velaInt_ScreenWidth));
  EXPECT_EQ(600, fresh->State_GetInt(velaInt_ScreenHeight));
  EXPECT_EQ(32, fresh->State_GetInt(velaInt_ScreenBpp));
  EXPECT_EQ(44100, fresh->State_GetInt(velaInt_SampleRate));
  EXPECT_EQ(100, fresh->State_GetInt(velaInt_EffectVolume));
  EXPECT_EQ(0, fresh->State_GetInt(velaInt_FrameRate));
  EXPECT_EQ(-2, fresh->State_GetInt(velaInt_PowerStatus));
  EXPECT_FALSE(fresh->State_GetBool(velaBool_Windowed));
  EXPECT_TRUE(fresh->State_GetBool(velaBool_TextureFilter));
  EXPECT_TRUE(fresh->State_GetBool(velaBool_Sound));
  EXPECT_TRUE(fresh->State_GetBool(velaBool_HideCursor));
  EXPECT_STREQ("VELA", fresh->State_GetText(velaText_Title));
  EXPECT_EQ(nullptr, fresh->State_GetText(velaText_LogFile));
  EXPECT_EQ(nullptr, fresh->State_GetWindow(velaHwnd_Window));
  EXPECT_STREQ("", fresh->System_GetLastError());
  fresh->System_Release();
}

TEST_F(LifecycleTest, InitiateAndFinishWriteTheirLogLinesInOrder) {
  vela->State_SetText(velaText_Title, "Demo");
  system->version = {6, 1, 7601};
  // Memory is given in bytes and logged in K: 2048 << 10 is 2097152 bytes, logged as 2048K.
  system->memoryTotal = uint64_t(2048) << 10;
  system->memoryFree = uint64_t(512) << 10;
  Initiate();
  EXPECT_NE(nullptr, vela->State_GetWindow(velaHwnd_Window));
  vela->System_Finish();
  EXPECT_EQ(nullptr, vela->State_GetWindow(velaHwnd_Window));

  const std::vector<std::string> lines = LogLines();
  const std::vector<std::string> expected = {
      "VELA Started..", "", "VELA version: 1.80", "Date", "", "Application: Demo", "OS: Linux 6.1.7601",
      "Memory: 2048K total, 512K free", "",
      "D3D Driver: recording.drv", "Description: Recording device", "Version: 1.2.3.4", "MaxSimultaneousTextures: 4",
      "Mode: 800 x 600 x X8R8G8B8", "",
      "Sound Device: OpenAL Soft", "Sample rate: 44100", "",
      "Init done.", "", "", "Finishing..", "The End."};
  // The sizes are compared first, so a missing or extra line fails before any line is compared.
  ASSERT_EQ(expected.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    // The date varies, so only its prefix and the line's 26 characters are checked.
    if (expected[i] == "Date") {
      EXPECT_EQ(0u, lines[i].find("Date: "));
      EXPECT_EQ(26u, lines[i].size()) << lines[i];
    } else {
      EXPECT_EQ(expected[i], lines[i]) << "line " << i;
    }
  }
}

TEST_F(LifecycleTest, ReleaseOfTheLastReferenceFinishesARunningEngine) {
  Initiate();
  vela->System_Release();
  // Cleared because the release destroyed the engine it pointed to.
  vela = nullptr;
  const std::vector<std::string> lines = LogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("The End.", lines.back());
}

TEST_F(LifecycleTest, WindowThatCannotBeCreatedFailsInitiate) {
  window->failCreate = true;
  vela->State_SetText(velaText_LogFile, "test.log");
  EXPECT_FALSE(vela->System_Initiate());
  EXPECT_STREQ("Can't create window", vela->System_GetLastError());
  EXPECT_EQ("Can't create window", LogLines().back());
}

// The last error is cut to 255 characters, while the log keeps the whole text, with %s and %n as
// written.
TEST_F(LifecycleTest, ErrorTextKeepsTheFirst255CharactersWhileTheLogKeepsAll) {
  vela->State_SetText(velaText_LogFile, "test.log");
  const std::string message = "Can't load resource: " + std::string(400, 'x') + " %s %n";
  vela->PostError(message);
  EXPECT_EQ(message.substr(0, 255), vela->System_GetLastError());
  EXPECT_EQ(message, LogLines().back()) << "the message is text, never a format";
}

// Before a log file is set the line is dropped; after that, printf-style arguments are formatted.
TEST_F(LifecycleTest, WriteLogFormatsAndDoesNothingWithoutALogFile) {
  vela->System_WriteLog("lost %d", 1);
  vela->State_SetText(velaText_LogFile, "test.log");
  vela->System_WriteLog("kept %d %s", 2, "lines");
  EXPECT_EQ(std::vector<std::string>{"kept 2 lines"}, LogLines());
}

// Each target goes to the system services whatever the answer, and the call returns shellResult.
TEST_F(LifecycleTest, ShellOpenAsksTheDesktop) {
  EXPECT_TRUE(vela->System_ShellOpen("https://example.org/help"));
  system->shellResult = false;
  EXPECT_FALSE(vela->System_ShellOpen("manual.pdf"));
  EXPECT_EQ((std::vector<std::string>{"https://example.org/help", "manual.pdf"}), system->opened);
}

}  // namespace
