/*
 * Tests the desktop helpers: choosing a wallpaper by screen size, copying a resource into the
 * documents folder with checks on both names, and the Lua functions that wrap them. The fixture
 * points HOME and the documents folder at a temporary folder and sends the game log to a file. The
 * Lua wallpaper and screen saver calls report what they chose only in that log, which the tests
 * read back.
 */
#include "Tamberin/Core/Desktop/DesktopHelpers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../engine/EngineFixture.h"
#include "FileBytes.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "platform/Desktop.h"

namespace {

using Tamberin::ChooseWallpaper;

// Only 4:3 sizes choose by width: exactly 1024×768 takes the first, narrower ones the second,
// wider ones the third; any other shape, 1023×768 and 0×0 included, takes the last.
TEST(DesktopHelpers, WallpaperBySize) {
  const std::string a = "a", narrower = "n", wider = "w", other = "o";
  struct Case {
    int width, height;
    // A reference is enough because the named strings outlive the table.
    const std::string& expected;
  };
  const Case cases[] = {
      {1024, 768, a},      {800, 600, narrower}, {640, 480, narrower}, {1280, 960, wider}, {1600, 1200, wider},
      {1280, 1024, other}, {1280, 800, other},   {1920, 1080, other},  {1023, 768, other}, {0, 0, other},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, ChooseWallpaper(c.width, c.height, a, narrower, wider, other)) << c.width << "x" << c.height;
}

class DesktopHelpersTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Tamberin::CGameLog::Instance().SetPath(TempPath("Log.html"));
    env.Set("HOME", home.Path().c_str());
    env.Set("XDG_DOCUMENTS_DIR", documents.c_str());
    std::filesystem::create_directories(documents);
    std::filesystem::create_directories(TempPath("extras"));
    std::ofstream(TempPath("extras/poster.bmp")) << "new picture";
  }
  std::string Log() const { return testsupport::ReadBytes(TempPath("Log.html")); }

  testsupport::TempFolder home;
  testsupport::ScopedEnv env;
  const std::string documents = home / "Docs";
};

TEST_F(DesktopHelpersTest, CopyReplacesAnExistingFileAndRefusesToLeaveItsFolders) {
  // The old file is longer than the new one, so a copy that did not truncate would leave its tail.
  std::ofstream(documents + "/poster.bmp") << "an older picture that was longer";
  EXPECT_TRUE(Tamberin::SaveResourceIntoMyDocumetsFolder("extras\\poster.bmp", "poster.bmp"));
  EXPECT_EQ("new picture", testsupport::ReadBytes(documents + "/poster.bmp"));

  // The destination must be a plain file name, with no separator, no parent step and not empty;
  // the source must stay below the game's folder and must exist.
  const char* refused[][2] = {
      {"extras/poster.bmp", "../poster.bmp"}, {"extras/poster.bmp", "sub/poster.bmp"},
      {"extras/poster.bmp", "a\\b.bmp"},      {"extras/poster.bmp", ""},
      {"extras/poster.bmp", ".."},            {"../outside.bmp", "x.bmp"},
      {"extras\\..\\..\\x.bmp", "x.bmp"},     {"/etc/hostname", "x.bmp"},
      {"C:\\x.bmp", "x.bmp"},                 {"extras/missing.bmp", "x.bmp"},
  };
  for (const auto& names : refused)
    EXPECT_FALSE(Tamberin::SaveResourceIntoMyDocumetsFolder(names[0], names[1])) << names[0] << " -> " << names[1];
  // Listing the folder after the replace and every refusal shows that no temporary file was left.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(documents)) left.push_back(entry.path().filename());
  EXPECT_EQ(std::vector<std::string>{"poster.bmp"}, left) << "no temporary file stays behind";
  EXPECT_NE(std::string::npos, Log().find("not a plain file name: ../poster.bmp"));
}

TEST_F(DesktopHelpersTest, LuaNamesTheWallpaperFormByArityAndRunsNoProgram) {
  testsupport::ScopedEnv video;
  // Unless the caller chose a driver, the offscreen one lets video start without a display.
  if (!std::getenv("SDL_VIDEODRIVER")) video.Set("SDL_VIDEODRIVER", "offscreen");
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
  int width = 0, height = 0;
  ASSERT_TRUE(platform::PrimaryDisplaySize(&width, &height));
  // The expected names come from ChooseWallpaper on the real display size, so the test holds on
  // any screen.
  const std::string suffix = ChooseWallpaper(width, height, "-1024x768.bmp", "-800x600.bmp", "-1280x960.bmp",
                                             "-1280x800.bmp");
  const std::string chosen = ChooseWallpaper(width, height, "first.bmp", "second.bmp", "third.bmp", "fourth.bmp");

  // One argument names a base that gets the size suffix, with its slash turned into a backslash;
  // four arguments name the files outright; a program name for the screen saver is only logged as
  // never run.
  Tamberin::CScriptManager::Instance()->DoString(
      "SetSystemWallpaper('extras/wall')\n"
      "SetSystemWallpaper('first.bmp', 'second.bmp', 'third.bmp', 'fourth.bmp')\n"
      "SetSystemScreenSaver('touch_marker.exe')\n"
      "SetSystemScreenSaver('extras/saver.scr')\n"
      "copied = SaveResourceIntoMyDocumetsFolder('extras/poster.bmp', 'copy.bmp')");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);

  const std::string log = Log();
  EXPECT_NE(std::string::npos, log.find("extras\\wall" + suffix)) << log;
  EXPECT_NE(std::string::npos, log.find(chosen));
  EXPECT_NE(std::string::npos, log.find("never run: touch_marker.exe"));
  EXPECT_NE(std::string::npos, log.find("extras\\saver.scr"));
  EXPECT_EQ(std::string::npos, log.find("Lua error"));
  EXPECT_EQ("new picture", testsupport::ReadBytes(documents + "/copy.bmp"));
}

}  // namespace
