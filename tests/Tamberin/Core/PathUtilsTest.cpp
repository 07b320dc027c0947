#include "Tamberin/Core/PathUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Tamberin/Core/SToolInfo.h"
#include "engine/VELA_Impl.h"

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

class PathsOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("vela-paths-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
    vela->SetAppFolder(folder.string());
  }
  void TearDown() override {
    vela->System_Release();
    fs::remove_all(folder);
  }
  void Touch(const fs::path& relative) {
    fs::create_directories((folder / relative).parent_path());
    std::ofstream(folder / relative) << "x";
  }
  fs::path folder;
  VELA_Impl* vela = nullptr;
};

TEST_F(PathsOnDiskTest, AbsolutePathsAndExistence) {
  std::string path = "data/x.png";
  MakeAbsolutePath(path);
  std::string expected = folder.string() + "/data/x.png";
  for (char& c : expected)
    if (c == '/') c = '\\';
  EXPECT_EQ(expected, path);
  std::string drive = "C:/games/x";
  MakeAbsolutePath(drive);
  EXPECT_EQ("C:\\games\\x", drive);

  Touch("Data/Sky.png");
  EXPECT_TRUE(FileExists((folder / "data/sky.PNG").string())) << "letter case is not significant";
  EXPECT_TRUE(FileExists((folder / "Data").string()));
  EXPECT_FALSE(FileExists((folder / "Data/none.png").string()));
}

TEST_F(PathsOnDiskTest, ToolsScanListsToolsWithBothIcons) {
  Touch("tools/Hammer.tool/HammerINVICON.png");
  Touch("tools/Hammer.tool/HammerWndIcon.png");
  Touch("tools/Hammer.tool/HammerEmptyIcon.png");
  Touch("tools/Axe/AxeInvIcon.png");
  Touch("tools/Axe/AxeWndIcon.png");
  Touch("tools/Broken/BrokenInvIcon.png");  // no window icon
  Touch("tools/Deep/sub/DeepInvIcon.png");
  Touch("tools/loose-file.png");

  const std::vector<SToolInfo>& tools = ParseToolsDirectory((folder / "tools").string());
  ASSERT_EQ(2u, tools.size());
  EXPECT_EQ("Axe", tools[0].toolName);
  EXPECT_EQ("Hammer", tools[1].toolName) << "the folder name without its extension";
  EXPECT_NE(std::string::npos, tools[1].toolInvPath.find("Hammer.tool\\HammerINVICON.png"));
  EXPECT_NE(std::string::npos, tools[1].toolEmptyPath.find("HammerEmptyIcon.png"));
  EXPECT_EQ("", tools[0].toolEmptyPath);

  const std::vector<SToolInfo>& custom = ParseToolsDirectory((folder / "tools").string(), "EmptyIcon", "WndIcon");
  ASSERT_EQ(1u, custom.size());
  EXPECT_EQ("Hammer", custom[0].toolName);
  EXPECT_THROW(ParseToolsDirectory((folder / "missing").string()), fs::filesystem_error);
}

}  // namespace
