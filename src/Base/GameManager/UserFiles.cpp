/*
 * Reaches each user file as a name inside its opened parent folder. Split turns a path into an
 * absolute folder and an entry name, OpenFolder holds the folder's descriptor, and the *at calls
 * act on the entry relative to it without following links. Write creates missing folders, then
 * Replace writes a temporary file beside the target, syncs it and renames it over the target. Read
 * caps how much it takes, Remove refuses folders, SameFile compares device and inode, and
 * MoveAside renames a damaged file to the first free .bad name.
 */
#include "src/Base/GameManager/UserFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "platform/Paths.h"

namespace Tamberin {
namespace UserFiles {

namespace {

// Beyond this many files set aside under one name, the next damaged one stays where it is.
constexpr int kMaxSetAside = 1000;

struct Entry {
  std::string folder;
  std::string name;
};

// Relative paths start in the program's folder, as the XML documents' do.
Entry Split(const std::string& path) {
  std::string absolute = path;
  MakeAbsolutePath(absolute);
  const std::string native = platform::NativePath(absolute);
  const size_t slash = native.rfind('/');
  // "/profiles.xml" gives folder "/" and name "profiles.xml"; a path ending in a slash gives an
  // empty name, which every caller rejects.
  return {slash == 0 ? "/" : native.substr(0, slash), native.substr(slash + 1)};
}

// The entry's folder, opened without following a link in its place; closed when it goes.
class OpenFolder {
 public:
  // O_NOFOLLOW makes open fail when the folder's last component is a symbolic link; fd_ is then
  // negative, which IsOpen reports.
  explicit OpenFolder(const std::string& path)
      : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {}
  ~OpenFolder() {
    if (fd_ >= 0) close(fd_);
  }
  // Copying is deleted so that only one object ever closes the descriptor.
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// The entry itself, not what a link there points to.
bool StatEntry(const OpenFolder& folder, const std::string& name, struct stat* info) {
  // AT_SYMLINK_NOFOLLOW describes a link itself, so a link counts as existing even when its target
  // is missing.
  return fstatat(folder.Fd(), name.c_str(), info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool Exists(const OpenFolder& folder, const std::string& name) {
  struct stat info{};
  return StatEntry(folder, name, &info);
}

bool Identify(const std::string& path, struct stat* info) {
  const Entry entry = Split(path);
  OpenFolder folder(entry.folder);
  return folder.IsOpen() && !entry.name.empty() && StatEntry(folder, entry.name, info);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes with data still left counts as failure, so the loop cannot spin
    // without progress.
    if (written <= 0) return false;
    done += size_t(written);
  }
  return true;
}

// False with the reason when the file could not be replaced.
bool Replace(const Entry& entry, const std::string& bytes, std::string* reason) {
  OpenFolder folder(entry.folder);
  if (!folder.IsOpen() || entry.name.empty()) {
    *reason = "the folder cannot be opened";
    return false;
  }
  const std::string temp = entry.name + ".tmp";
  // A temporary file left by an earlier failure goes first; anything else there stops the save.
  unlinkat(folder.Fd(), temp.c_str(), 0);
  // O_EXCL with O_NOFOLLOW fails if anything, a link included, still holds the temporary name, so
  // the bytes never go through a link.
  const int fd = openat(folder.Fd(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    *reason = std::string("cannot create ") + temp + ": " + std::strerror(errno);
    return false;
  }
  // fsync runs before the rename, so the new bytes are on disk before they take the old file's
  // name.
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  // errno is saved before close can overwrite it, keeping the write or sync error as the reason.
  const int writeError = errno;
  const bool closed = close(fd) == 0;
  if (written && closed && renameat(folder.Fd(), temp.c_str(), folder.Fd(), entry.name.c_str()) == 0) return true;
  *reason = std::strerror(written && closed ? errno : writeError);
  // The temporary file is removed so that a failed save leaves only the old file.
  unlinkat(folder.Fd(), temp.c_str(), 0);
  return false;
}

}  // namespace

bool Read(const std::string& path, size_t limit, std::string* bytes) {
  const Entry entry = Split(path);
  OpenFolder folder(entry.folder);
  if (!folder.IsOpen() || entry.name.empty()) return false;
  // Not blocking: a pipe in the file's place must not stall the program.
  const int fd = openat(folder.Fd(), entry.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info{};
  // Only a regular file is read; a folder, device or pipe opened here makes the result false.
  bool readable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  bytes->clear();
  char buffer[1 << 16];
  // The loop stops once more than limit bytes are held, and each append is trimmed to at most
  // limit + 1 in total: with limit 100 and 60 bytes held, a 65536-byte read appends 41.
  while (readable && bytes->size() <= limit) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) readable = false;
    // A read of 0 is end of file and leaves readable true; a real error has already set it false.
    if (got <= 0) break;
    bytes->append(buffer, std::min(size_t(got), limit + 1 - bytes->size()));
  }
  close(fd);
  return readable;
}

bool Write(const std::string& path, const std::string& bytes) {
  const Entry entry = Split(path);
  std::error_code ignored;
  // The error is ignored because a folder that is still missing makes Replace fail, and that
  // reason is logged.
  std::filesystem::create_directories(entry.folder, ignored);
  std::string reason;
  if (Replace(entry, bytes, &reason)) return true;
  CGameLog::Instance().Warning("Could not save " + path + " (" + reason + "); the previous file is kept.");
  return false;
}

bool Remove(const std::string& path) {
  const Entry entry = Split(path);
  OpenFolder folder(entry.folder);
  struct stat info{};
  if (!folder.IsOpen() || entry.name.empty() ||
      fstatat(folder.Fd(), entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode))
    return false;
  // With no flags unlinkat removes a symbolic link itself, not its target.
  return unlinkat(folder.Fd(), entry.name.c_str(), 0) == 0;
}

bool SameFile(const std::string& path, const std::string& other) {
  struct stat first{}, second{};
  // Both lookups must succeed; if either entry is missing, the answer is false.
  return Identify(path, &first) && Identify(other, &second) && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

std::string MoveAside(const std::string& path) {
  const Entry entry = Split(path);
  OpenFolder folder(entry.folder);
  if (!folder.IsOpen() || entry.name.empty() || !Exists(folder, entry.name)) return "";
  // n 0 tries ".bad", then ".bad.1", ".bad.2"; any existing entry, a link included, makes the loop
  // skip that name.
  for (int n = 0; n < kMaxSetAside; ++n) {
    const std::string suffix = n == 0 ? ".bad" : ".bad." + std::to_string(n);
    if (Exists(folder, entry.name + suffix)) continue;
    // A failed rename returns empty at once instead of trying the next suffix.
    if (renameat(folder.Fd(), entry.name.c_str(), folder.Fd(), (entry.name + suffix).c_str()) != 0) return "";
    return path + suffix;
  }
  // Every one of the kMaxSetAside names is taken, so the file stays where it is.
  return "";
}

}  // namespace UserFiles
}  // namespace Tamberin
