// One running copy of the game per data folder. Each copy saves the whole profile list it read at
// start, so a second copy on the same folder would drop the profiles the first one made. The lock
// is advisory: a lock on a file in the data folder, held as long as the holder lives and released
// by the system when the process ends, however it ends.
#pragma once

#include <string>

namespace Tamberin {

class DataFolderLock {
 public:
  DataFolderLock() = default;
  // Releases the lock.
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock of the folder (given with a trailing separator). False when another holder
  // has it. When the lock file cannot be made (a folder that takes no files, a link in its place)
  // the answer is true, nothing is held, and GetProblem tells why.
  bool Acquire(const std::string& folder);
  bool IsHeld() const { return fd_ >= 0; }
  // Why the lock could not be taken; empty when it was.
  const std::string& GetProblem() const { return problem_; }

  // The lock file's name inside the data folder.
  static constexpr char kFileName[] = "game.lock";

 private:
  int fd_ = -1;
  std::string problem_;
};

}  // namespace Tamberin
