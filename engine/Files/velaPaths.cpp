/*
 * Resource names become disk paths, and file names become upper-cased or canonical keys for
 * comparison.
 */
#include "engine/Files/velaPaths.h"

#include <filesystem>

#include "platform/Paths.h"

bool velaIsAbsoluteName(const char* name) {
  // name[1] is read only when name[0] is non-zero; an empty name is relative, and "C:x" counts as
  // absolute. Name must not be null.
  return name[0] == '\\' || name[0] == '/' || (name[0] && name[1] == ':');
}

std::string velaFullPath(const std::string& appFolder, const char* name) {
  if (!name) return platform::NativePath(appFolder);
  if (velaIsAbsoluteName(name)) return platform::NativePath(name);
  // The folder and name are joined without a separator, so appFolder must end in one.
  return platform::NativePath(appFolder + name);
}

std::string velaUpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

std::string velaFileIdentity(const std::string& fullPath) {
  const std::string resolved = platform::ResolvePath(fullPath);
  std::error_code error;
  // Only an existing path is made canonical; a failure falls back to the lexical form.
  if (platform::PathExists(resolved)) {
    const std::filesystem::path canonical = std::filesystem::canonical(resolved, error);
    if (!error) return canonical.string();
  }
  return velaUpperCase(std::filesystem::path(resolved).lexically_normal().string());
}
