#include "engine/Interface/velaLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Paths.h"

void velaLog::SetPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  path_.clear();
  if (path.empty()) return;
  const std::string resolved = platform::ResolvePath(path);
  if (FILE* file = std::fopen(resolved.c_str(), "w")) {
    std::fclose(file);
    path_ = resolved;
  }
}

void velaLog::Append(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (path_.empty()) return;
  if (FILE* file = std::fopen(path_.c_str(), "a")) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
  }
}

void velaLog::Write(const char* format, va_list args) {
  if (!format) return;
  va_list copy;
  va_copy(copy, args);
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
