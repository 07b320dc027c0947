#include "platform/WholeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TempFolder.h"
#include "TestZip.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

std::string Text(const platform::HeapBlock& block) {
  return std::string(reinterpret_cast<const char*>(block.data.get()), block.size);
}

TEST(WholeFile, ReadsWholeFilesThroughTheResolver) {
  TempFolder tmp;
  const std::string bytes("bin\0ary\xFF", 8);
  testsupport::WriteBytes(tmp / "Blob.DAT", bytes);
  testsupport::WriteBytes(tmp / "empty", "");
  platform::HeapBlock block;
  std::string error;
  ASSERT_TRUE(platform::ReadWholeFile(tmp / "blob.dat", &block, &error)) << error;
  EXPECT_EQ(bytes, Text(block));

  ASSERT_TRUE(platform::ReadWholeFile(tmp / "empty", &block, &error)) << error;
  EXPECT_EQ(0u, block.size);
  EXPECT_NE(nullptr, block.data) << "an empty file is still a buffer";
}

TEST(WholeFile, ReadFailuresSayWhy) {
  TempFolder tmp;
  fs::create_directories(tmp / "folder");
  platform::HeapBlock block;
  std::string error;
  EXPECT_FALSE(platform::ReadWholeFile(tmp / "missing", &block, &error));
  EXPECT_NE(std::string::npos, error.find("cannot open")) << error;
  EXPECT_FALSE(platform::ReadWholeFile(tmp / "folder", &block, &error));
  EXPECT_EQ("not a regular file", error);
  EXPECT_EQ(nullptr, block.data);
}

TEST(WholeFile, WritesReplaceTheFileAtomicallyAndKeepItsMode) {
  TempFolder tmp;
  std::string error;
  ASSERT_TRUE(platform::WriteWholeFile(tmp / "app.ini", "first", &error)) << error;
  EXPECT_EQ("first", testsupport::ReadBytes(tmp / "app.ini"));
  ASSERT_EQ(0, chmod((tmp / "app.ini").c_str(), 0600));

  ASSERT_TRUE(platform::WriteWholeFile(tmp / "APP.INI", "second", &error)) << error;
  EXPECT_EQ("second", testsupport::ReadBytes(tmp / "app.ini")) << "the existing file of another case is replaced";
  struct stat info{};
  ASSERT_EQ(0, stat((tmp / "app.ini").c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 07777);
  EXPECT_EQ(1, std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()))
      << "no temporary file stays behind";
}

TEST(WholeFile, AFailedWriteLeavesNothingBehind) {
  TempFolder tmp;
  std::string error;
  EXPECT_FALSE(platform::WriteWholeFile(tmp / "missing-folder/app.ini", "x", &error));
  EXPECT_FALSE(error.empty());
  fs::create_directories(tmp / "taken");
  EXPECT_FALSE(platform::WriteWholeFile(tmp / "taken", "x", &error)) << "a folder is not replaced by a file";
  EXPECT_TRUE(fs::is_directory(tmp / "taken"));
  EXPECT_EQ(1, std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()));
}

}  // namespace

namespace {

TEST(WholeFile, CopyNewFileNeverReplacesAndLeavesNothingOnFailure) {
  TempFolder tmp;
  testsupport::WriteBytes(tmp / "App.ini", "[SYSTEM]\nWindowed=1\n");
  std::string error;
  ASSERT_TRUE(platform::CopyNewFile(tmp / "app.ini", tmp / "copy.ini", 1024, &error)) << error;
  EXPECT_EQ("[SYSTEM]\nWindowed=1\n", testsupport::ReadBytes(tmp / "copy.ini"));

  // An existing copy keeps its edits.
  testsupport::WriteBytes(tmp / "copy.ini", "edited");
  EXPECT_FALSE(platform::CopyNewFile(tmp / "app.ini", tmp / "copy.ini", 1024, &error));
  EXPECT_EQ("edited", testsupport::ReadBytes(tmp / "copy.ini"));

  // A missing source, an oversized one and an unwritable folder leave no file at all.
  EXPECT_FALSE(platform::CopyNewFile(tmp / "missing.ini", tmp / "a.ini", 1024, &error));
  EXPECT_FALSE(platform::CopyNewFile(tmp / "app.ini", tmp / "b.ini", 4, &error));
  EXPECT_FALSE(platform::CopyNewFile(tmp / "app.ini", tmp / "no/folder/c.ini", 1024, &error));
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(tmp.Path())) files += entry.is_regular_file();
  EXPECT_EQ(2u, files);
}

}  // namespace
