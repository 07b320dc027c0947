/*
 * Guards a data folder with an exclusive, non-blocking flock on a read-only descriptor of the
 * folder itself. While the lock is held, fd_ keeps that descriptor and it is marked to be closed
 * in forked children. The destructor removes that mark and closes the descriptor, unless
 * HoldUntilExit was called.
 */
#include "src/Base/GameManager/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ForkedChildDescriptors.h"
#include "platform/Paths.h"

namespace Tamberin {

DataFolderLock::~DataFolderLock() {
  if (fd_ < 0 || holdUntilExit_) return;
  platform::StopClosingInForkedChildren(fd_);
  close(fd_);
}

bool DataFolderLock::Acquire(const std::string& folder) {
  if (fd_ >= 0) return true;
  const std::string path = platform::NativePath(folder);
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    problem_ = "cannot open " + path + ": " + std::strerror(errno);
    return true;
  }
  int result;
  // Only an interrupted flock is retried. EWOULDBLOCK alone answers false; any other error closes
  // the descriptor, sets problem_ and answers true.
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    fd_ = fd;
    platform::CloseInForkedChildren(fd_);
    problem_.clear();
    return true;
  }
  const int error = errno;
  close(fd);
  if (error == EWOULDBLOCK) return false;
  problem_ = "cannot lock " + path + ": " + std::strerror(error);
  return true;
}

}  // namespace Tamberin
