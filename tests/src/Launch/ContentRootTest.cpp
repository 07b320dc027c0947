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
  const std::string dotted = FindContentRoot("./content/../content/", "/nowhere/", "/built/");
  const std::string absolute = FindContentRoot("/somewhere/content", "/nowhere/", "/built/");
  fs::current_path(before);
  EXPECT_EQ(fs::path(start / "content"), fs::path(relative));
  EXPECT_EQ(fs::path(start / "content/"), fs::path(dotted));
  EXPECT_EQ("/somewhere/content", absolute);
}

}  // namespace
