/*
 * Checks how the data folders come from the environment, and checks the write probe.
 * SpecialFolderPath takes each folder from its base-directory variable or falls back to a default
 * under HOME or a system path. It creates that folder and returns an empty path when there is no
 * usable variable or home, or the folder cannot be made. FolderAcceptsWrites must leave an
 * existing writetest.dat and the folder's listing as they were.
 */
#include "platform/DataFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FileBytes.h"
#include "ScopedEnv.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::SpecialFolder;
using platform::SpecialFolderPath;

TEST(DataFolders, SpecialFoldersFollowTheBaseDirectoryVariables) {
  testsupport::TempFolder tmp;
  testsupport::ScopedEnv env;
  env.Set("HOME", tmp.Path().c_str());
  env.Set("XDG_DATA_HOME", (tmp / "data").c_str());
  // The trailing slash does not survive into the returned path.
  env.Set("XDG_STATE_HOME", (tmp / "state/").c_str());
  // Only the first entry of the colon-separated list becomes CommonAppData.
  env.Set("XDG_DATA_DIRS", ((tmp / "common") + ":/usr/share").c_str());
  EXPECT_EQ(tmp / "data", SpecialFolderPath(SpecialFolder::AppData));
  EXPECT_EQ(tmp / "state", SpecialFolderPath(SpecialFolder::LocalAppData));
  EXPECT_EQ(tmp / "common", SpecialFolderPath(SpecialFolder::CommonAppData));
  for (const char* made : {"data", "state", "common"}) EXPECT_TRUE(fs::is_directory(tmp / made)) << made;

  // Relative values count as unset.
  env.Set("XDG_DATA_HOME", "relative/data");
  env.Set("XDG_STATE_HOME", "");
  env.Set("XDG_DATA_DIRS", "relative:/usr/share");
  EXPECT_EQ(tmp / ".local/share", SpecialFolderPath(SpecialFolder::AppData));
  EXPECT_EQ(tmp / ".local/state", SpecialFolderPath(SpecialFolder::LocalAppData));
  // A relative first entry makes the whole list count as unset, so the default comes back rather
  // than the list's second entry.
  EXPECT_EQ("/usr/local/share", SpecialFolderPath(SpecialFolder::CommonAppData));

  // Neither a variable nor a home: no folder.
  env.Set("XDG_DATA_HOME", nullptr);
  env.Set("HOME", nullptr);
  EXPECT_EQ("", SpecialFolderPath(SpecialFolder::AppData));
  // A folder that cannot be made is none either.
  testsupport::WriteBytes(tmp / "file", "x");
  env.Set("XDG_STATE_HOME", (tmp / "file/state").c_str());
  // A regular file stands where a parent folder would be, so the folder cannot be created.
  EXPECT_EQ("", SpecialFolderPath(SpecialFolder::LocalAppData));
}

TEST(DataFolders, WriteTestLeavesTheFolderAsItFoundIt) {
  testsupport::TempFolder tmp;
  testsupport::WriteBytes(tmp / "writetest.dat", "the player's");
  EXPECT_TRUE(platform::FolderAcceptsWrites(tmp.Path()));
  EXPECT_TRUE(platform::FolderAcceptsWrites(tmp / "."));
  EXPECT_EQ("the player's", testsupport::ReadBytes(tmp / "writetest.dat"));
  // Exactly one entry remains: the probe leaves nothing of its own behind.
  EXPECT_EQ(1, std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()));

  EXPECT_FALSE(platform::FolderAcceptsWrites(tmp / "missing/"));
  EXPECT_FALSE(platform::FolderAcceptsWrites(tmp / "writetest.dat"));
}

}  // namespace
