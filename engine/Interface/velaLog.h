// The engine's plain-text log and its last-error text. Each line opens and closes the file so the
// log survives a crash up to its last line. One lock guards both, since the texture preloader's
// thread reports fetch failures too.
#pragma once

#include <cstdarg>
#include <mutex>
#include <string>

class velaLog {
 public:
  // Creates the file empty, at the path the resolver finds for it; when that fails the path is
  // cleared. An empty path clears it.
  void SetPath(const std::string& path);
  // Null when no log file is set.
  const char* Path() const { return path_.empty() ? nullptr : path_.c_str(); }

  void Write(const char* format, va_list args);
  void WriteLine(const std::string& text);
  // Logs the whole message and keeps it, cut to 255 characters, as the last error.
  void PostError(const std::string& message);
  // A copy per calling thread, so a report from another thread never changes it while read.
  const char* LastError() const;

 private:
  void Append(const std::string& text);

  mutable std::mutex mutex_;
  std::string path_;
  char errorText_[256] = {};
};
