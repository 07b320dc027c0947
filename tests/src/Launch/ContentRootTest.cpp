// A content folder the environment names is taken from the working folder of the moment it is
// read, before the program enters the content.
#include "src/Launch/ContentRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Tamberin::FindContentRoot;

TEST(ContentRootTest, ANamedFolderIsGivenBackAbsolute) {
  const testsupport::TempFolder start;
  const fs::path before = fs::current_path();
  fs::current_path(start.Path());
  const std::string relative = FindContentRoot("content", "/nowhere/", "/built/");
  const std::string absolute = FindContentRoot("/somewhere/content", "/nowhere/", "/built/");
  fs::current_path(before);
  EXPECT_EQ(fs::path(start / "content"), fs::path(relative));
  EXPECT_EQ("/somewhere/content", absolute);
}

// "link/../game" with link a symbolic link into another folder: the system takes ".." from the
// link's target, and so must the program, or it enters another folder than the one named.
TEST(ContentRootTest, ANamedFolderLeadsWhereTheSystemResolvesIt) {
  const testsupport::TempFolder start;
  fs::create_directories(start / "elsewhere/inner");
  fs::create_directories(start / "elsewhere/game");
  fs::create_directories(start / "game");
  fs::create_directory_symlink(start / "elsewhere/inner", start / "link");
  const fs::path before = fs::current_path();
  fs::current_path(start.Path());
  const struct {
    const char* named;
    fs::path lands;
  } cases[] = {
      {"link/../game", start / "elsewhere/game"},
      {"./game/../game", start / "game"},
      {"game", start / "game"},
  };
  for (const auto& c : cases) {
    const std::string root = FindContentRoot(c.named, "/nowhere/", "/built/");
    EXPECT_TRUE(fs::path(root).is_absolute()) << c.named;
    EXPECT_TRUE(fs::equivalent(root, c.lands)) << c.named << " gave " << root;
  }
  fs::current_path(before);
}

}  // namespace
