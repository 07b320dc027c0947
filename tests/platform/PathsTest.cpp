/*
 * Checks the path layer that lets paths written for Windows find files on Linux. Backslashes
 * become slashes, and each path component is matched against the disk ignoring case. One folder
 * can be set where names must match exactly. A path holding a zero byte names nothing. Folder
 * listings come back sorted by bytes and mark links to folders as folders.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "TempFolder.h"
#include "TestZip.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

TEST(Paths, NativePathTurnsEveryBackslashIntoASlash) {
  EXPECT_EQ("data/Scripts/a.lua", platform::NativePath("data\\Scripts/a.lua"));
  EXPECT_EQ("/x/", platform::NativePath("\\x\\"));
  EXPECT_EQ("", platform::NativePath(""));
}

TEST(Paths, ResolverMatchesEachComponentIgnoringCase) {
  TempFolder tmp;
  fs::create_directories(tmp / "Data/Sub");
  testsupport::WriteBytes(tmp / "Data/Sub/File.TXT", "x");
  // Each component is matched on its own. Once one does not exist, the rest of the path is kept as
  // written. Dot and dot-dot components stay in place, and the names around them are still
  // matched.
  const struct {
    std::string asked;
    std::string resolved;
  } cases[] = {
      {"Data/Sub/File.TXT", "Data/Sub/File.TXT"},        // exact
      {"DATA\\sub\\file.txt", "Data/Sub/File.TXT"},      // written on Windows
      {"data/SUB/", "Data/Sub/"},                         // a folder, trailing separator kept
      {"data/new.ini", "Data/new.ini"},                   // a new file lands in the existing folder
      {"data/Missing/FILE.txt", "Data/Missing/FILE.txt"}, // nothing further exists: kept as written
      {"Data/./sub/../Sub/file.txt", "Data/./Sub/../Sub/File.TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(tmp / c.resolved, platform::ResolvePath(tmp / c.asked)) << c.asked;

  EXPECT_TRUE(platform::PathExists(tmp / "data\\sub\\FILE.txt"));
  EXPECT_TRUE(platform::PathExists(tmp / "DATA"));
  EXPECT_FALSE(platform::PathExists(tmp / "data/sub/other.txt"));
}

TEST(Paths, ResolverPrefersTheExactNameThenTheFirstByName) {
  TempFolder tmp;
  for (const char* name : {"readme", "README", "ReadMe"}) testsupport::WriteBytes(tmp / name, name);
  EXPECT_EQ(tmp / "ReadMe", platform::ResolvePath(tmp / "ReadMe"));
  // "README" sorts before "ReadMe" and "readme" because 'E' comes before 'e' in byte order. It
  // wins when no name matches exactly.
  EXPECT_EQ(tmp / "README", platform::ResolvePath(tmp / "readMe")) << "the first of the matches by byte order";
}

TEST(Paths, InsideTheExactCaseFolderNamesAreTakenAsWritten) {
  TempFolder tmp;
  fs::create_directories(tmp / "Content");
  fs::create_directories(tmp / "User/data");
  testsupport::WriteBytes(tmp / "Content/Logo.png", "x");
  testsupport::WriteBytes(tmp / "User/data/Bob_state.xml", "x");
  // Under this folder the names are taken as written. The trailing slash stops "UserX" from
  // counting as inside it.
  platform::SetExactCaseFolder(tmp / "User/");
  EXPECT_EQ(tmp / "User/data/bob_state.xml", platform::ResolvePath(tmp / "User/data/bob_state.xml"));
  EXPECT_FALSE(platform::PathExists(tmp / "User/data/BOB_STATE.xml"));
  EXPECT_EQ(tmp / "User/data/Bob_state.xml", platform::ResolvePath(tmp / "User/data/Bob_state.xml"));
  EXPECT_EQ(tmp / "Content/Logo.png", platform::ResolvePath(tmp / "content/logo.PNG")) << "content still matches";
  EXPECT_EQ(tmp / "UserX/a", platform::ResolvePath(tmp / "UserX/a")) << "a sibling that begins alike is no part of it";
  platform::SetExactCaseFolder("");
  // Passing an empty folder ends the exact-case rule, so the same file is found again in any
  // letter case.
  EXPECT_EQ(tmp / "User/data/Bob_state.xml", platform::ResolvePath(tmp / "user/DATA/bob_state.xml"));
}

TEST(Paths, RelativePathsResolveFromTheWorkingFolder) {
  TempFolder tmp;
  fs::create_directories(tmp / "Assets");
  testsupport::WriteBytes(tmp / "Assets/Logo.png", "x");
  const fs::path previous = fs::current_path();
  fs::current_path(tmp.Path());
  // A relative path stays relative, with its components matched in the working folder.
  EXPECT_EQ("Assets/Logo.png", platform::ResolvePath("assets\\logo.PNG"));
  fs::current_path(previous);
}

TEST(Paths, APathHoldingAZeroByteNamesNothing) {
  // Cut at the zero byte, each would name the folder, its file or the working folder.
  TempFolder tmp;
  fs::create_directories(tmp / "Data");
  testsupport::WriteBytes(tmp / "Data/File.txt", "x");
  const std::string folder = tmp / "Data";
  // The string lengths are given explicitly so that the zero bytes stay in. For example, the 14
  // bytes of "/File.txt\0.bad" include the zero byte.
  for (const std::string& path : {folder + std::string("\0", 1), folder + std::string("/File.txt\0.bad", 14),
                                  std::string(1, '\0'), std::string("\0Data", 5)}) {
    EXPECT_EQ("", platform::ResolvePath(path)) << path.size();
    EXPECT_FALSE(platform::PathExists(path)) << path.size();
    std::error_code error;
    EXPECT_TRUE(platform::ListFolder(path, &error).empty()) << path.size();
    // The listing also reports the zero byte as an invalid argument, not as a missing folder.
    EXPECT_EQ(std::errc::invalid_argument, error) << path.size();
  }
}

TEST(Paths, ListingIsSortedAndTellsFoldersFromFiles) {
  TempFolder tmp;
  fs::create_directories(tmp / "Levels/b_folder");
  testsupport::WriteBytes(tmp / "Levels/c.txt", "");
  testsupport::WriteBytes(tmp / "Levels/A.txt", "");
  testsupport::WriteBytes(tmp / "Levels/a.txt", "");
  ASSERT_EQ(0, symlink("b_folder", (tmp / "Levels/link").c_str()));

  // The folder is asked for as "levels" and still found. The link to b_folder counts as a folder,
  // and "A.txt" sorts before "a.txt".
  const std::vector<platform::FolderEntry> entries = platform::ListFolder(tmp / "levels");
  ASSERT_EQ(5u, entries.size());
  const std::pair<const char*, bool> expected[] = {
      {"A.txt", false}, {"a.txt", false}, {"b_folder", true}, {"c.txt", false}, {"link", true}};
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(expected[i].first, entries[i].name);
    EXPECT_EQ(expected[i].second, entries[i].folder) << entries[i].name;
  }
  EXPECT_TRUE(platform::ListFolder(tmp / "no-such-folder").empty());
  EXPECT_TRUE(platform::ListFolder(tmp / "Levels/c.txt").empty()) << "a file is not a folder";
}

}  // namespace
