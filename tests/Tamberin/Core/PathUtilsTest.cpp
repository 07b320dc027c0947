/*
 * Tests the path helpers on text and on disk: splitting a path into extension, file name and
 * folder, lowercasing with backslashes, making a path absolute, checking existence regardless of
 * letter case, and scanning a tools folder. The on-disk tests lay out files under the fixture's
 * folder with Touch before each check.
 */
#include "Tamberin/Core/Utils/PathUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Tamberin/Core/Utils/SToolInfo.h"
#include "EngineFolderFixture.h"

namespace {

using namespace Tamberin;
namespace fs = std::filesystem;

TEST(PathUtils, PartsOfAPath) {
  struct Case {
    const char* path;
    const char* extension;
    const char* name;
    const char* folder;
  };
  // Backslashes come back as '/' in the folder ("a\\b\\c.png" gives "a/b"). Only the last dot
  // splits off the extension ("y.tar.gz" gives "gz" and "y.tar"). A dot in a folder name is no
  // extension, and a trailing dot leaves an empty one.
  const Case cases[] = {
      {"a\\b\\c.png", "png", "c", "a/b"}, {"readme", "", "readme", ""}, {"name.", "", "name", ""},
      {"a/b.c/d", "", "d", "a/b.c"},      {"x/y.tar.gz", "gz", "y.tar", "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.extension, ExtractFileExtention(c.path)) << c.path;
    EXPECT_EQ(c.name, ExtractFileName(c.path)) << c.path;
    EXPECT_EQ(c.folder, ExtractFilePath(c.path)) << c.path;
  }
  EXPECT_EQ("data\\textures\\sky.png", ToLowerPath("Data/Textures\\Sky.PNG"));
}

class PathsOnDiskTest : public EngineFolderFixture {
 protected:
  // Only the file's existence matters here, so one byte of content does.
  void Touch(const std::string& relative) { Write(relative, "x"); }
};

TEST_F(PathsOnDiskTest, AbsolutePathsAndExistence) {
  std::string path = "data/x.png";
  MakeAbsolutePath(path);
  // MakeAbsolutePath puts the fixture folder in front and returns backslash separators, so the
  // expected text is converted the same way.
  std::string expected = folder / "data/x.png";
  for (char& c : expected)
    if (c == '/') c = '\\';
  EXPECT_EQ(expected, path);
  // A path that already starts with a drive keeps it; only its separators change.
  std::string drive = "C:/games/x";
  MakeAbsolutePath(drive);
  EXPECT_EQ("C:\\games\\x", drive);

  Touch("Data/Sky.png");
  EXPECT_TRUE(FileExists(folder / "data/sky.PNG")) << "letter case is not significant";
  EXPECT_TRUE(FileExists(folder / "Data"));
  EXPECT_FALSE(FileExists(folder / "Data/none.png"));
}

TEST_F(PathsOnDiskTest, ToolsScanListsToolsWithBothIcons) {
  Touch("tools/Hammer.tool/HammerINVICON.png");
  Touch("tools/Hammer.tool/HammerWndIcon.png");
  Touch("tools/Hammer.tool/HammerEmptyIcon.png");
  Touch("tools/Axe/AxeInvIcon.png");
  Touch("tools/Axe/AxeWndIcon.png");
  // Hammer's upper-case INVICON shows that icon suffixes match regardless of letter case. Broken
  // lacks a window icon, Deep has its icon only in a subfolder, and the loose file is no folder,
  // so none of these three is listed.
  Touch("tools/Broken/BrokenInvIcon.png");  // no window icon
  Touch("tools/Deep/sub/DeepInvIcon.png");
  Touch("tools/loose-file.png");

  const std::vector<SToolInfo>& tools = ParseToolsDirectory(folder / "tools");
  ASSERT_EQ(2u, tools.size());
  EXPECT_EQ("Axe", tools[0].toolName);
  EXPECT_EQ("Hammer", tools[1].toolName) << "the folder name without its extension";
  EXPECT_NE(std::string::npos, tools[1].toolInvPath.find("Hammer.tool\\HammerINVICON.png"));
  EXPECT_NE(std::string::npos, tools[1].toolEmptyPath.find("HammerEmptyIcon.png"));
  EXPECT_EQ("", tools[0].toolEmptyPath);

  // With these two suffixes, only Hammer has files for both.
  const std::vector<SToolInfo>& custom = ParseToolsDirectory(folder / "tools", "EmptyIcon", "WndIcon");
  ASSERT_EQ(1u, custom.size());
  EXPECT_EQ("Hammer", custom[0].toolName);
  EXPECT_THROW(ParseToolsDirectory(folder / "missing"), fs::filesystem_error);
  EXPECT_THROW(ParseToolsDirectory(folder / "tools/loose-file.png"), fs::filesystem_error) << "a file is no folder";
}

}  // namespace
