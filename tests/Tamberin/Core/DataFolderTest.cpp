/*
 * Checks how FindWritableDataFolder picks a save folder. It joins the sub-path, with backslashes
 * turned into slashes and a trailing slash added, to the user data, common data and state folders
 * taken from the XDG variables, in that order, and returns the first where the folder can be made.
 * When none works it logs a warning and returns the fallback unchanged. It shows one message box
 * only if the fallback cannot take files either.
 */
#include "Tamberin/Core/App/DataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "EngineLogs.h"
#include "FileBytes.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "platform/MessageBox.h"

namespace {

namespace fs = std::filesystem;
using OrrinFramework::FindWritableDataFolder;

// Holds every message box shown while the handler is set, as "caption: text"; SetUp empties it.
std::vector<std::string> g_messages;

void RecordMessage(const char* caption, const char* text) { g_messages.push_back(std::string(caption) + ": " + text); }

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("HOME", home.c_str());
    env.Set("XDG_DATA_HOME", userData.c_str());
    // The common folder comes ahead of /usr/share, so it is the second candidate.
    env.Set("XDG_DATA_DIRS", (common + ":/usr/share").c_str());
    env.Set("XDG_STATE_HOME", state.c_str());
    Tamberin::CGameLog::Instance().SetPath(logPath);
    g_messages.clear();
    platform::SetMessageBoxHandler(&RecordMessage);
  }
  void TearDown() override { platform::SetMessageBoxHandler(nullptr); }

  // Makes the game's folder below a candidate a file, so nothing can be written there.
  void Block(const std::string& base, const std::string& game = "Game") {
    // A plain file where the game's folder should go makes creating that folder fail.
    fs::create_directories(base + "/Studio");
    testsupport::WriteBytes(base + "/Studio/" + game, "in the way");
  }

  std::vector<std::string> Entries() const { return testsupport::HtmlLogEntries(logPath); }

  testsupport::TempFolder tmp;
  testsupport::ScopedEnv env;
  // These paths are built from tmp, which is declared above them and so is made first.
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

// Where no candidate takes files the player hears of it only when the fallback takes none either,
// and then once, with every folder that was tried.
TEST_F(DataFolderTest, NoFolderAtAllThatTakesFilesIsToldToThePlayerOnce) {
  for (const std::string& base : {userData, common, state}) Block(base);
  const std::string writable = tmp / "writable/";
  fs::create_directories(writable);
  EXPECT_EQ(writable, FindWritableDataFolder("Studio\\Game", writable));
  EXPECT_TRUE(g_messages.empty()) << "the fallback takes files: " << g_messages.front();

  const std::string blocked = tmp / "blocked/";
  // A file under the fallback's name blocks it as well, so the player gets one message naming the
  // three candidates and the fallback.
  testsupport::WriteBytes(tmp / "blocked", "a file, not a folder");
  EXPECT_EQ(blocked, FindWritableDataFolder("Studio\\Game", blocked));
  ASSERT_EQ(1u, g_messages.size());
  const std::string& message = g_messages.front();
  EXPECT_EQ(0u, message.find("Warning: Your progress cannot be saved")) << message;
  for (const std::string& folder : {userData + "/Studio/Game/", common + "/Studio/Game/", state + "/Studio/Game/", blocked})
    EXPECT_NE(std::string::npos, message.find(folder)) << folder << " is not named in: " << message;
  const std::vector<std::string> entries = Entries();
  // Each failed search logs its own warning, one per call.
  EXPECT_EQ(2, std::count(entries.begin(), entries.end(), "Warning: Unable to find suitable folder to save data."));
}

// Empty, parent-escaping, rooted and drive sub-paths are refused; six of them give six log
// entries, and nothing is created outside the temporary folders.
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
