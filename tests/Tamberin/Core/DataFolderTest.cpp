#include "Tamberin/Core/App/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "EngineLogs.h"
#include "FileBytes.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "Tamberin/Core/Log/CGameLog.h"

namespace {

namespace fs = std::filesystem;
using OrrinFramework::FindWritableDataFolder;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("HOME", home.c_str());
    env.Set("XDG_DATA_HOME", userData.c_str());
    env.Set("XDG_DATA_DIRS", (common + ":/usr/share").c_str());
    env.Set("XDG_STATE_HOME", state.c_str());
    Tamberin::CGameLog::Instance().SetPath(logPath);
  }

  // Makes the game's folder below a candidate a file, so nothing can be written there.
  void Block(const std::string& base, const std::string& game = "Game") {
    fs::create_directories(base + "/Studio");
    testsupport::WriteBytes(base + "/Studio/" + game, "in the way");
  }

  std::vector<std::string> Entries() const { return testsupport::HtmlLogEntries(logPath); }

  testsupport::TempFolder tmp;
  testsupport::ScopedEnv env;
  const std::string home = tmp / "home";
  const std::string userData = tmp / "user";
  const std::string common = tmp / "common";
  const std::string state = tmp / "state";
  const std::string logPath = tmp / "Log.html";
};

TEST_F(DataFolderTest, FirstWritableCandidateWinsAndBlockedOnesAreSkipped) {
  EXPECT_EQ(userData + "/Studio/Game/", FindWritableDataFolder("Studio\\Game", "fallback\\"));
  EXPECT_TRUE(fs::is_directory(userData + "/Studio/Game"));
  Block(userData, "Other");
  EXPECT_EQ(common + "/Studio/Other/", FindWritableDataFolder("Studio\\Other", "fallback\\"));
  Block(userData, "Third");
  Block(common, "Third");
  EXPECT_EQ(state + "/Studio/Third/", FindWritableDataFolder("Studio/Third/", "fallback\\"));
  EXPECT_TRUE(Entries().empty());
}

TEST_F(DataFolderTest, NoWritableCandidateWarnsAndGivesTheFallbackUnchanged) {
  for (const std::string& base : {userData, common, state}) Block(base);
  EXPECT_EQ("fallback\\", FindWritableDataFolder("Studio\\Game", "fallback\\"));
  EXPECT_EQ(std::vector<std::string>{"Warning: Unable to find suitable folder to save data."}, Entries());
}

TEST_F(DataFolderTest, SubPathsThatLeaveTheSpecialFolderAreRefused) {
  for (const char* subPath : {"", "..\\Game", "Studio\\..\\..\\Game", "/etc/Game", "\\Game", "C:\\Game"}) {
    EXPECT_EQ("fallback/", FindWritableDataFolder(subPath, "fallback/")) << subPath;
    EXPECT_EQ("", OrrinFramework::GetSpecialFolderSubpath(26, subPath)) << subPath;
  }
  EXPECT_EQ(6u, Entries().size());
  EXPECT_FALSE(fs::exists(tmp / "Game"));
  EXPECT_FALSE(fs::exists("/etc/Game"));
}

}  // namespace
