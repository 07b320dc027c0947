/*
 * SetPath resolves the log file and empties it, storing the path only when the truncate succeeds.
 * Append then reopens that path for each line under the lock, and both Write and WriteLine end in
 * it. PostError appends first, then copies the message into the fixed error buffer. LastError
 * hands each thread its own copy of that buffer.
 */
#include "engine/Interface/velaLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/OwnFile.h"
#include "platform/Paths.h"

void velaLog::SetPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  path_.clear();
  if (path.empty()) return;
  const std::string resolved = platform::ResolvePath(path);
  // Truncated only once it is known to be a regular file of the folder itself, not one a link
  // points to; anything else there leaves the program without its log.
  const int fd = platform::OpenOwnFileForWriting(resolved, 0);
  if (fd < 0) return;
  // A failed truncate leaves path_ empty, so every later append does nothing.
  if (ftruncate(fd, 0) == 0) path_ = resolved;
  close(fd);
}

void velaLog::Append(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (path_.empty()) return;
  const int fd = platform::OpenOwnFileForWriting(path_, O_APPEND);
  if (fd < 0) return;
  const std::string line = text + '\n';
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t wrote = write(fd, line.data() + done, line.size() - done);
    // Interrupted writes retry; any other error or a zero write gives up, leaving the line
    // partial.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += size_t(wrote);
  }
  close(fd);
}

void velaLog::Write(const char* format, va_list args) {
  if (!format) return;
  va_list copy;
  va_copy(copy, args);
  // The measuring pass uses a copy, because vsnprintf consumes the va_list it reads; args stays
  // fresh for the second pass.
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) return;
  std::vector<char> text(size_t(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  Append(std::string(text.data(), size_t(length)));
}

void velaLog::WriteLine(const std::string& text) { Append(text); }

void velaLog::PostError(const std::string& message) {
  Append(message);
  // The lock is taken only after Append, which takes it itself; holding this non-recursive mutex
  // across that call would deadlock.
  std::lock_guard<std::mutex> lock(mutex_);
  const size_t length = std::min(message.size(), sizeof(errorText_) - 1);
  std::memcpy(errorText_, message.data(), length);
  errorText_[length] = '\0';
}

const char* velaLog::LastError() const {
  thread_local char copy[sizeof(errorText_)];
  std::lock_guard<std::mutex> lock(mutex_);
  std::memcpy(copy, errorText_, sizeof(copy));
  return copy;
}
