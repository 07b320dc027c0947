#include "platform/Paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <strings.h>
#include <system_error>

namespace platform {

namespace {

std::string g_exactCaseFolder;

// Within the exact-case folder: the folder itself or anything below it.
bool InExactCaseFolder(const std::string& native) {
  if (g_exactCaseFolder.empty() || native.compare(0, g_exactCaseFolder.size(), g_exactCaseFolder) != 0) return false;
  return native.size() == g_exactCaseFolder.size() || g_exactCaseFolder.back() == '/' ||
         native[g_exactCaseFolder.size()] == '/';
}

bool HoldsZeroByte(std::string_view path) { return path.find('\0') != std::string_view::npos; }

bool Exists(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0;
}

// The entry of folder whose name equals component ignoring case; the first by name when several
// do, so the choice does not depend on the order the file system lists them in.
bool FindIgnoringCase(const std::string& folder, const std::string& component, std::string* found) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  bool any = false;
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, component.c_str()) != 0) continue;
    if (!any || *found > entry->d_name) *found = entry->d_name;
    any = true;
  }
  closedir(dir);
  return any;
}

}  // namespace

std::string NativePath(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::string ResolvePath(std::string_view path) {
  if (HoldsZeroByte(path)) return std::string();
  const std::string native = NativePath(path);
  if (native.empty() || Exists(native) || InExactCaseFolder(native)) return native;

  // Walk the components; `resolved` always ends with '/' unless it is empty (relative start).
  std::string resolved;
  size_t pos = 0;
  while (pos < native.size() && native[pos] == '/') resolved += native[pos++];
  while (pos < native.size()) {
    const size_t end = std::min(native.find('/', pos), native.size());
    const std::string component = native.substr(pos, end - pos);
    std::string match;
    if (component.empty() || component == "." || component == ".." || Exists(resolved + component)) {
      resolved += component;
    } else if (FindIgnoringCase(resolved, component, &match)) {
      resolved += match;
    } else {
      return resolved + native.substr(pos);  // nothing further can exist: keep the rest as written
    }
    pos = end;
    if (pos < native.size()) resolved += native[pos++];
  }
  return resolved;
}

bool PathExists(std::string_view path) { return Exists(ResolvePath(path)); }

void SetExactCaseFolder(std::string_view folder) { g_exactCaseFolder = NativePath(folder); }

std::vector<FolderEntry> ListFolder(std::string_view folder, std::error_code* error) {
  std::vector<FolderEntry> entries;
  // Resolved to "", it would list the working folder.
  if (HoldsZeroByte(folder)) {
    if (error) *error = std::make_error_code(std::errc::invalid_argument);
    return entries;
  }
  std::string resolved = ResolvePath(folder);
  DIR* dir = opendir(resolved.empty() ? "." : resolved.c_str());
  if (!dir) {
    if (error) *error = std::error_code(errno, std::generic_category());
    return entries;
  }
  if (!resolved.empty() && resolved.back() != '/') resolved += '/';
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isFolder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat info{};
      isFolder = stat((resolved + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    entries.push_back({name, isFolder});
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

std::string WorkingFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string("./") : folder.string() + "/";
}

}  // namespace platform
