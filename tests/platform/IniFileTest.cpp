/*
 * Checks the INI calls that work on disk: a write creates the file, and a second write whose path,
 * section and key differ only in letter case adds to that same file and section. Reads ignore case
 * in all three as well.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "TestZip.h"

namespace {

using testsupport::TempFolder;

TEST(IniFile, WritesCreateAndUpdateTheFileOnDisk) {
  TempFolder tmp;
  std::string error, value;
  EXPECT_FALSE(platform::ReadIniValue(tmp / "app.ini", "SYSTEM", "Windowed", &value)) << "no file yet";
  // The first write makes both the file and its section, since no file exists yet.
  ASSERT_TRUE(platform::WriteIniValue(tmp / "app.ini", "SYSTEM", "Windowed", "1", &error)) << error;
  ASSERT_TRUE(platform::WriteIniValue(tmp / "APP.ini", "system", "SysCursor", "0", &error)) << error;
  EXPECT_EQ("[SYSTEM]\nWindowed=1\nSysCursor=0\n", testsupport::ReadBytes(tmp / "app.ini"));
  ASSERT_TRUE(platform::ReadIniValue(tmp / "App.Ini", "System", "windowed", &value));
  EXPECT_EQ("1", value);
}

TEST(IniFile, AFileThatCannotBeReadIsNotOverwritten) {
  TempFolder tmp;
  // A folder stands where the file should be. The write must fail and report why, and the folder
  // must still be there afterwards.
  std::filesystem::create_directories(tmp / "app.ini");
  std::string error;
  EXPECT_FALSE(platform::WriteIniValue(tmp / "app.ini", "SYSTEM", "Windowed", "1", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "app.ini"));
}

}  // namespace
