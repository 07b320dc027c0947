/*
 * Tests reading, writing and copying whole files inside a temporary folder. Paths are matched
 * without regard to case, so a name given in another case finds the existing file. Reads refuse
 * anything that is not a regular file before opening it. Writes replace the target, keep its mode
 * and leave no temporary file behind. Copies never replace an existing file, and every failure
 * fills the error string.
 */
#include "platform/WholeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "TempFolder.h"
#include "TestZip.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// The explicit size keeps embedded NUL bytes in the string.
std::string Text(const platform::HeapBlock& block) {
  return std::string(reinterpret_cast<const char*>(block.data.get()), block.size);
}

TEST(WholeFile, ReadsWholeFilesThroughTheResolver) {
  TempFolder tmp;
  // The length 8 keeps the embedded NUL and the 0xFF byte; a plain C string would stop at the NUL.
  const std::string bytes("bin\0ary\xFF", 8);
  testsupport::WriteBytes(tmp / "Blob.DAT", bytes);
  testsupport::WriteBytes(tmp / "empty", "");
  platform::HeapBlock block;
  std::string error;
  // The file is written as "Blob.DAT" and read as "blob.dat", which exercises the case-insensitive
  // lookup.
  ASSERT_TRUE(platform::ReadWholeFile(tmp / "blob.dat", &block, &error)) << error;
  EXPECT_EQ(bytes, Text(block));

  ASSERT_TRUE(platform::ReadWholeFile(tmp / "empty", &block, &error)) << error;
  EXPECT_EQ(0u, block.size);
  // An empty file still yields a non-null buffer, with size 0.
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
  // A failed read leaves the block without data.
  EXPECT_EQ(nullptr, block.data);
}

// Opening a pipe for reading waits for a writer, and a terminal for input: neither is opened.
TEST(WholeFile, PipesAndDevicesAreRefusedBeforeOpening) {
  TempFolder tmp;
  // mkfifo makes a named pipe; opening it for reading would block until a writer appeared.
  ASSERT_EQ(0, mkfifo((tmp / "pipe").c_str(), 0600));
  for (const std::string& path : {tmp / "pipe", std::string("/dev/null"), std::string("/dev/zero")}) {
    platform::HeapBlock block;
    std::string error;
    EXPECT_FALSE(platform::ReadWholeFile(path, &block, &error)) << path;
    EXPECT_EQ("not a regular file", error) << path;
  }
}

// A write cut short by the end of the program leaves its temporary file; the next write of the
// same file takes such files away, and leaves those of other files and other names alone.
TEST(WholeFile, TheNextWriteRemovesTemporaryFilesAnEarlierOneLeft) {
  TempFolder tmp;
  // The stale names are "state.xml.tmp-" followed by exactly six letters or digits. Each of the
  // others breaks one part of that: a different base name, five characters ("short"), an extra
  // extension, or six characters that include '_', '-' and '.'.
  const std::vector<std::string> stale = {"state.xml.tmp-a1B2c3", "state.xml.tmp-ZZZZZZ"};
  const std::vector<std::string> others = {"other.xml.tmp-a1B2c3", "state.xml.tmp-short", "state.xml.tmp-a1B2c3.x",
                                           "state.xml.tmp-a_b-c."};
  for (const auto& name : stale) testsupport::WriteBytes(tmp / name, "half");
  for (const auto& name : others) testsupport::WriteBytes(tmp / name, "keep");
  // "folder" is six letters, so this directory matches the temporary-file name pattern.
  fs::create_directories(tmp / "state.xml.tmp-folder");
  std::string error;
  ASSERT_TRUE(platform::WriteWholeFile(tmp / "state.xml", "whole", &error)) << error;
  EXPECT_EQ("whole", testsupport::ReadBytes(tmp / "state.xml"));
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(tmp / name)) << name;
  for (const auto& name : others) EXPECT_TRUE(fs::exists(tmp / name)) << name;
  EXPECT_TRUE(fs::is_directory(tmp / "state.xml.tmp-folder")) << "only files are taken away";
}

TEST(WholeFile, WritesReplaceTheFileAtomicallyAndKeepItsMode) {
  TempFolder tmp;
  std::string error;
  ASSERT_TRUE(platform::WriteWholeFile(tmp / "app.ini", "first", &error)) << error;
  EXPECT_EQ("first", testsupport::ReadBytes(tmp / "app.ini"));
  // The mode is narrowed to 0600 so the second write can show that replacing the file keeps it.
  ASSERT_EQ(0, chmod((tmp / "app.ini").c_str(), 0600));

  // "APP.INI" resolves to the existing "app.ini" rather than creating a second file.
  ASSERT_TRUE(platform::WriteWholeFile(tmp / "APP.INI", "second", &error)) << error;
  EXPECT_EQ("second", testsupport::ReadBytes(tmp / "app.ini")) << "the existing file of another case is replaced";
  struct stat info{};
  ASSERT_EQ(0, stat((tmp / "app.ini").c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 07777);
  // Exactly one entry must remain, the target itself.
  EXPECT_EQ(1, std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()))
      << "no temporary file stays behind";
}

TEST(WholeFile, AFailedWriteLeavesNothingBehind) {
  TempFolder tmp;
  std::string error;
  // A missing parent folder fails and gives a reason.
  EXPECT_FALSE(platform::WriteWholeFile(tmp / "missing-folder/app.ini", "x", &error));
  EXPECT_FALSE(error.empty());
  fs::create_directories(tmp / "taken");
  EXPECT_FALSE(platform::WriteWholeFile(tmp / "taken", "x", &error)) << "a folder is not replaced by a file";
  EXPECT_TRUE(fs::is_directory(tmp / "taken"));
  // The only entry left is the "taken" folder; neither failed write left a temporary file.
  EXPECT_EQ(1, std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()));
}

}  // namespace

namespace {

TEST(WholeFile, CopyNewFileNeverReplacesAndLeavesNothingOnFailure) {
  TempFolder tmp;
  testsupport::WriteBytes(tmp / "App.ini", "[SYSTEM]\nWindowed=1\n");
  std::string error;
  // "app.ini" finds "App.ini" through the lookup, and 1024 is the largest source size accepted.
  ASSERT_TRUE(platform::CopyNewFile(tmp / "app.ini", tmp / "copy.ini", 1024, &error)) << error;
  EXPECT_EQ("[SYSTEM]\nWindowed=1\n", testsupport::ReadBytes(tmp / "copy.ini"));

  // An existing copy keeps its edits.
  testsupport::WriteBytes(tmp / "copy.ini", "edited");
  EXPECT_FALSE(platform::CopyNewFile(tmp / "app.ini", tmp / "copy.ini", 1024, &error));
  EXPECT_EQ("edited", testsupport::ReadBytes(tmp / "copy.ini"));

  // A missing source, an oversized one and an unwritable folder leave no file at all.
  EXPECT_FALSE(platform::CopyNewFile(tmp / "missing.ini", tmp / "a.ini", 1024, &error));
  // The source is 20 bytes, over the limit of 4, so nothing is written.
  EXPECT_FALSE(platform::CopyNewFile(tmp / "app.ini", tmp / "b.ini", 4, &error));
  EXPECT_FALSE(platform::CopyNewFile(tmp / "app.ini", tmp / "no/folder/c.ini", 1024, &error));
  size_t files = 0;
  // Only regular files are counted, and only App.ini and copy.ini may exist.
  for (const auto& entry : fs::directory_iterator(tmp.Path())) files += entry.is_regular_file();
  EXPECT_EQ(2u, files);
}

}  // namespace
