/*
 * Reads and writes whole regular files, each path first passed through ResolvePath. Reads refuse
 * anything but a regular file and fill a HeapBlock; writes go through WriteBeside, which clears
 * leftover temporaries and writes and syncs a fresh file beside the target, after which
 * WriteWholeFile renames it over the target and CopyNewFile hard-links it to a name that must not
 * yet exist. FileDescriptor closes each descriptor on every return path.
 */
#include "platform/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Paths.h"

namespace platform {

namespace {

// Owns one descriptor, negative meaning none; Close may be called early to learn whether close
// succeeded, after which a second Close or the destructor does nothing and answers true.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  bool Close() {
    const bool ok = fd_ < 0 || close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::string FileIdentity(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  struct stat info{};
  if (stat(resolved.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
  return resolved + '\n' + std::to_string(info.st_dev) + ':' + std::to_string(info.st_ino) + ':' +
         std::to_string(info.st_size) + ':' + std::to_string(info.st_mtim.tv_sec) + '.' +
         std::to_string(info.st_mtim.tv_nsec);
}

bool ReadWholeFile(std::string_view path, HeapBlock* content, std::string* error) {
  const std::string resolved = ResolvePath(path);
  // Opening a pipe or a device may wait for ever: they are refused first. Should the name be
  // swapped for one in between, the open does not wait and the second test refuses it.
  struct stat info{};
  if (stat(resolved.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    *error = "not a regular file";
    return false;
  }
  FileDescriptor file(open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    *error = SystemError("cannot open");
    return false;
  }
  // The descriptor's own fstat checks the file actually opened, whatever the name points to now.
  if (fstat(file.Get(), &info) != 0) {
    *error = SystemError("cannot read its size");
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *error = "not a regular file";
    return false;
  }
  // Sizes travel as 32-bit values through the engine.
  if (uint64_t(info.st_size) > UINT32_MAX) {
    *error = "too large";
    return false;
  }
  const size_t size = size_t(info.st_size);
  if (!content->Allocate(size)) {
    *error = "out of memory";
    return false;
  }
  size_t done = 0;
  while (done < size) {
    // Short reads continue where they stopped and interrupted ones are retried; a 0 before the
    // size is reached means the file was cut short after fstat, and the block is then cleared so a
    // failure leaves no partial content.
    const ssize_t got = read(file.Get(), content->data.get() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      *error = got < 0 ? SystemError("read failed") : "file shrank while reading";
      content->Clear();
      return false;
    }
    done += size_t(got);
  }
  return true;
}

namespace {

constexpr char kTempSuffix[] = ".tmp-XXXXXX";

// Temporary files that an earlier write of the target left when the program stopped in the
// middle: the target's name, ".tmp-" and six letters or digits.
void RemoveStaleTemps(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
  const std::string prefix = target.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp-";
  // sizeof counts the terminator, so 12 - 1 - 5 for ".tmp-" leaves the six X's mkostemp replaces;
  // for "/d/save" the folder is "/d/" and "save.tmp-a1B2c3" matches, while a target without a
  // slash is looked for in "./".
  const size_t randomLength = sizeof(kTempSuffix) - 1 - 5;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + randomLength || name.compare(0, prefix.size(), prefix) != 0) continue;
    const auto random = name.begin() + long(prefix.size());
    if (!std::all_of(random, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) continue;
    const std::string path = folder + name;
    struct stat info{};
    // lstat keeps a symbolic link or directory of a matching name from being removed; only regular
    // files go.
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
  }
  closedir(dir);
}

// Writes the content to a new temporary file beside the target; its name is left in *temp.
bool WriteBeside(const std::string& target, std::string_view content, std::vector<char>* temp, std::string* error) {
  RemoveStaleTemps(target);
  temp->assign(target.begin(), target.end());
  // The terminator is copied too: mkostemp needs a terminated template ending in the six X's and
  // fills them in place, so the vector then holds the real name.
  temp->insert(temp->end(), kTempSuffix, kTempSuffix + sizeof kTempSuffix);
  FileDescriptor file(mkostemp(temp->data(), O_CLOEXEC));
  if (file.Get() < 0) {
    *error = SystemError("cannot create a temporary file");
    return false;
  }
  // Keep the permissions of the file being replaced.
  struct stat old{};
  // Without an old file the new one gets 0644 instead of mkostemp's 0600; the 07777 mask keeps
  // permission and special bits and drops the file type.
  fchmod(file.Get(), stat(target.c_str(), &old) == 0 ? old.st_mode & 07777 : 0644);

  size_t done = 0;
  bool ok = true;
  while (ok && done < content.size()) {
    const ssize_t wrote = write(file.Get(), content.data() + done, content.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      *error = SystemError("write failed");
      ok = false;
    } else {
      done += size_t(wrote);
    }
  }
  // The data reaches the disk before the rename or link makes the target's name point to it.
  if (ok && fsync(file.Get()) != 0) {
    *error = SystemError("cannot flush");
    ok = false;
  }
  if (!file.Close() && ok) {
    *error = SystemError("cannot close");
    ok = false;
  }
  if (!ok) unlink(temp->data());
  return ok;
}

}  // namespace

bool WriteWholeFile(std::string_view path, std::string_view content, std::string* error) {
  const std::string target = ResolvePath(path);
  std::vector<char> temp;
  if (!WriteBeside(target, content, &temp, error)) return false;
  // A rename within one folder swaps the name atomically: readers see the old or the new content,
  // never a mix.
  if (std::rename(temp.data(), target.c_str()) == 0) return true;
  *error = SystemError("cannot replace the file");
  unlink(temp.data());
  return false;
}

bool CopyNewFile(std::string_view from, std::string_view to, size_t maxSize, std::string* error) {
  const std::string target = ResolvePath(to);
  // A quick refusal only; the link below is what keeps a target that appears later untouched.
  if (PathExists(target)) {
    *error = "the target exists";
    return false;
  }
  struct stat info{};
  // The size is checked before reading, so an oversized file is never loaded; when stat fails,
  // ReadWholeFile reports why.
  if (stat(ResolvePath(from).c_str(), &info) == 0 && uint64_t(info.st_size) > maxSize) {
    *error = "too large";
    return false;
  }
  HeapBlock content;
  if (!ReadWholeFile(from, &content, error)) return false;
  std::vector<char> temp;
  if (!WriteBeside(target, std::string_view(reinterpret_cast<const char*>(content.data.get()), content.size), &temp,
                   error))
    return false;
  // A link never replaces a file that appeared meanwhile; the copy is whole or absent.
  const bool linked = link(temp.data(), target.c_str()) == 0;
  if (!linked) *error = SystemError("cannot place the copy");
  // After a link both names share the file, so removing the temporary leaves only the target;
  // after a failed link it leaves nothing.
  unlink(temp.data());
  return linked;
}

}  // namespace platform
