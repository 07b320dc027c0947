/*
 * The constructor first takes away write permission, then tests with a real file whether that was
 * enough, and only then sets the immutable flag; a last probe decides Holds. The destructor undoes
 * exactly the steps that succeeded.
 */
#include "FolderSeal.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace testsupport {

namespace {

bool SetImmutable(const std::string& folder, bool on) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return done;
}

bool TakesNewFiles(const std::string& folder) {
  std::string pattern = folder + "/probe-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemp really creates the file, the one sure test of whether the folder still takes new ones.
  const int fd = mkstemp(name.data());
  if (fd < 0) return false;
  close(fd);
  unlink(name.data());
  return true;
}

}  // namespace

FolderSeal::FolderSeal(const std::string& folder) : folder_(folder) {
  readOnly_ = chmod(folder_.c_str(), 0555) == 0;
  // Root writes through a missing write permission.
  if (TakesNewFiles(folder_)) immutable_ = SetImmutable(folder_, true);
  holds_ = !TakesNewFiles(folder_);
}

FolderSeal::~FolderSeal() {
  // The immutable flag is cleared first: an immutable folder's mode cannot be changed either.
  if (immutable_) SetImmutable(folder_, false);
  if (readOnly_) chmod(folder_.c_str(), 0755);
}

}  // namespace testsupport
