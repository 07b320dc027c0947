/*
 * Finds the per-user and shared data folders from the XDG variables, creating them when absent.
 * Tests a folder for writing by creating, writing and removing a temporary file.
 */
#include "platform/DataFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/Paths.h"

namespace platform {

namespace {

// An absolute value of the variable, else the home folder followed by the default.
std::string BaseFolder(const char* variable, const char* belowHome) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  // Without an absolute HOME the result is empty, and SpecialFolderPath then returns empty.
  if (!home || home[0] != '/') return "";
  std::string folder = home;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + belowHome;
}

std::string FirstDataDir() {
  const char* value = std::getenv("XDG_DATA_DIRS");
  const std::string list = value ? value : "";
  // Only the first entry of the colon list counts; an empty or relative one gives
  // /usr/local/share.
  const std::string first = list.substr(0, list.find(':'));
  return first.empty() || first[0] != '/' ? "/usr/local/share" : first;
}

}  // namespace

std::string SpecialFolderPath(SpecialFolder kind) {
  std::string folder;
  switch (kind) {
    case SpecialFolder::AppData: folder = BaseFolder("XDG_DATA_HOME", "/.local/share"); break;
    case SpecialFolder::LocalAppData: folder = BaseFolder("XDG_STATE_HOME", "/.local/state"); break;
    case SpecialFolder::CommonAppData: folder = FirstDataDir(); break;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return "";
  std::error_code error;
  // The error_code forms throw nothing, and is_directory alone decides, so an existing folder
  // passes as well as a new one.
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error) ? folder : "";
}

bool FolderAcceptsWrites(const std::string& folder) {
  std::string pattern = ResolvePath(folder.empty() ? "./" : folder);
  if (pattern.back() != '/') pattern += '/';
  pattern += "writetest-XXXXXX";
  // mkostemp replaces the trailing six X's in place, so it needs this writable, null-terminated
  // copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int file = mkostemp(name.data(), O_CLOEXEC);
  if (file < 0) return false;
  const bool wrote = write(file, "12345", 5) == 5;
  const bool closed = close(file) == 0;
  unlink(name.data());
  return wrote && closed;
}

}  // namespace platform
