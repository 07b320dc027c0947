// One running copy of the game per data folder: the lock on a folder has one holder at a time,
// goes with its holder, and never stops the game where no lock file can be made.
#include "src/Base/GameManager/DataFolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TempFolder.h"

namespace {

using Tamberin::DataFolderLock;

TEST(DataFolderLockTest, OneHolderPerFolderUntilItGoes) {
  testsupport::TempFolder folder, other;
  auto first = std::make_unique<DataFolderLock>();
  ASSERT_TRUE(first->Acquire(folder.Path()));
  EXPECT_TRUE(first->IsHeld());
  EXPECT_EQ("", first->GetProblem());

  DataFolderLock second;
  EXPECT_FALSE(second.Acquire(folder.Path()));
  EXPECT_FALSE(second.IsHeld());
  DataFolderLock elsewhere;
  EXPECT_TRUE(elsewhere.Acquire(other.Path()));
  EXPECT_TRUE(elsewhere.IsHeld()) << "another folder has a lock of its own";

  first.reset();
  EXPECT_TRUE(second.Acquire(folder.Path()));
  EXPECT_TRUE(second.IsHeld());
}

TEST(DataFolderLockTest, NoLockFileLetsTheGameGoOnUnguarded) {
  testsupport::TempFolder folder;
  // A link in the lock file's place is not followed.
  std::filesystem::create_symlink(folder / "elsewhere", folder / DataFolderLock::kFileName);
  DataFolderLock lock;
  EXPECT_TRUE(lock.Acquire(folder.Path()));
  EXPECT_FALSE(lock.IsHeld());
  EXPECT_NE(std::string::npos, lock.GetProblem().find(DataFolderLock::kFileName)) << lock.GetProblem();
  EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
}

}  // namespace
