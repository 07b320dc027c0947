// One running copy of the game per data folder. Each copy saves the whole profile list it read at
// start, so a second copy on the same folder would drop the profiles the first one made. The lock
// is advisory: a lock on the data folder itself, which nothing put inside the folder can undo,
// held as long as the holder lives and released by the system when the process ends, however it
// ends. A forked copy of the process never holds it.
#pragma once

#include <string>

namespace Tamberin {

class DataFolderLock {
 public:
  DataFolderLock() = default;
  // Releases the lock, unless it is held until the process ends.
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock of the folder (given with a trailing separator). False when another holder
  // has it. When the folder cannot be opened or locked for another reason (it is missing, a file
  // system without locks) the answer is true, nothing is held, and GetProblem tells why.
  bool Acquire(const std::string& folder);
  bool IsHeld() const { return fd_ >= 0; }
  // Why the lock could not be taken; empty when it was.
  const std::string& GetProblem() const { return problem_; }
  // The holder goes before the process has written its last (the engine's and the log's closing
  // lines): the lock stays until the process ends, and the system lets go then.
  void HoldUntilExit() { holdUntilExit_ = true; }

 private:
  int fd_ = -1;
  bool holdUntilExit_ = false;
  std::string problem_;
};

}  // namespace Tamberin
