// One running copy of the game per data folder: the lock on a folder has one holder at a time,
// whatever stands in the folder, goes with its holder and with no process the holder leaves
// behind, and never stops the game where the folder cannot be locked.
#include "src/Base/GameManager/DataFolderLock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BoxScreen.h"
#include "FileBytes.h"
#include "ProcessTable.h"
#include "TempFolder.h"
#include "platform/MessageBox.h"

namespace {

namespace fs = std::filesystem;
using Tamberin::DataFolderLock;

// Whatever stands at D/game.lock, where the game once kept a lock file, before and while the
// first copy runs: the second copy is refused, until the first has gone.
TEST(DataFolderLockTest, OneHolderPerFolderWhateverStandsInIt) {
  struct Case {
    const char* name;
    std::function<void(const testsupport::TempFolder&)> before, whileHeld;
  };
  const auto nothing = [](const testsupport::TempFolder&) {};
  const Case cases[] = {
      {"nothing", nothing, nothing},
      {"a file", [](const testsupport::TempFolder& folder) { testsupport::WriteBytes(folder / "game.lock", ""); },
       nothing},
      {"a folder", [](const testsupport::TempFolder& folder) { fs::create_directory(folder / "game.lock"); }, nothing},
      {"a link to a file",
       [](const testsupport::TempFolder& folder) {
         testsupport::WriteBytes(folder / "target", "");
         fs::create_symlink(folder / "target", folder / "game.lock");
       },
       nothing},
      {"a link to nothing",
       [](const testsupport::TempFolder& folder) { fs::create_symlink(folder / "elsewhere", folder / "game.lock"); },
       nothing},
      {"a file replaced by a folder",
       [](const testsupport::TempFolder& folder) { testsupport::WriteBytes(folder / "game.lock", ""); },
       [](const testsupport::TempFolder& folder) {
         fs::remove(folder / "game.lock");
         fs::create_directory(folder / "game.lock");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder folder, other;
    c.before(folder);
    auto first = std::make_unique<DataFolderLock>();
    ASSERT_TRUE(first->Acquire(folder.Path()));
    EXPECT_TRUE(first->IsHeld());
    EXPECT_EQ("", first->GetProblem());
    c.whileHeld(folder);

    DataFolderLock second;
    EXPECT_FALSE(second.Acquire(folder.Path()));
    EXPECT_FALSE(second.IsHeld());
    DataFolderLock elsewhere;
    EXPECT_TRUE(elsewhere.Acquire(other.Path()));
    EXPECT_TRUE(elsewhere.IsHeld()) << "another folder has a lock of its own";
    EXPECT_TRUE(fs::is_empty(other.Path())) << "the lock puts nothing into the folder";

    first.reset();
    EXPECT_TRUE(second.Acquire(folder.Path()));
    EXPECT_TRUE(second.IsHeld());
  }
}

TEST(DataFolderLockTest, AFolderThatCannotBeLockedLetsTheGameGoOnUnguarded) {
  testsupport::TempFolder folder;
  const std::string missing = folder / "missing/";
  DataFolderLock lock;
  EXPECT_TRUE(lock.Acquire(missing));
  EXPECT_FALSE(lock.IsHeld());
  EXPECT_NE(std::string::npos, lock.GetProblem().find(missing)) << lock.GetProblem();
}

// On X a message box is drawn by a forked copy of the game. A game killed while its box shows
// leaves no process behind, and nothing that keeps the next start out.
TEST(DataFolderLockTest, AHolderKilledWhileItsMessageBoxShowsLeavesTheFolderFree) {
  constexpr char kCaption[] = "Warning from a killed holder";
  testsupport::BoxScreen screen;
  ASSERT_TRUE(screen.Ready()) << "no X server of the test's own";
  testsupport::TempFolder folder;

  const pid_t holder = screen.ShowInCopy(kCaption, [&] {
    DataFolderLock lock;
    if (lock.Acquire(folder.Path()) && lock.IsHeld()) platform::ShowMessageBox(kCaption, "Sound Card not detected.");
  });
  ASSERT_LT(0, holder);
  const bool shown = screen.Shows(kCaption);
  const std::vector<pid_t> boxes = testsupport::ChildrenOf(holder);
  const std::string locked = fs::path(folder.Path()).parent_path().string();
  for (const pid_t box : boxes)
    for (const std::string& file : testsupport::OpenFilesOf(box))
      EXPECT_NE(locked, file) << "the box's process holds the lock with the game";
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);

  EXPECT_TRUE(shown) << "no box was shown";
  EXPECT_TRUE(testsupport::WaitUntil([&] {
    DataFolderLock next;
    return next.Acquire(folder.Path()) && next.IsHeld();
  })) << "the folder stayed locked after its holder was killed";
  for (const pid_t box : boxes) {
    EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::HasEnded(box); })) << "the box's process lives on";
    if (!testsupport::HasEnded(box)) kill(box, SIGKILL);
  }
}

}  // namespace
