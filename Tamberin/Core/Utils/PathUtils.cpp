/*
 * Splits and tests paths written with either separator. It asks the engine for the program folder
 * and for resource paths, releasing the engine interface after each call.
 */
#include "Tamberin/Core/Utils/PathUtils.h"

#include <algorithm>

#include "engine/Interface/VELA.h"
#include "platform/Paths.h"

namespace Tamberin {

namespace {

std::string Generic(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string Leaf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  // With no separator the whole path is the leaf: "c.png" stays "c.png".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void MakeAbsolutePath(std::string& path) {
  // A drive letter or a leading separator already anchors the path.
  const bool absolute = (path.size() > 1 && path[1] == ':') || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
  if (!absolute) {
    VELA* vela = velaAcquireInternal();
    // The engine's full path for no name is the folder that the relative path is joined to.
    path = vela->Resource_FullPath(nullptr) + path;
    vela->System_Release();
  }
  std::replace(path.begin(), path.end(), '/', '\\');
}

std::string ExtractFileExtention(const std::string& path) {
  const std::string leaf = Leaf(path);
  const size_t dot = leaf.rfind('.');
  // The dot is searched in the leaf only: "a.b\c" gives empty, and "x.tar.gz" gives "gz".
  return dot == std::string::npos ? std::string() : leaf.substr(dot + 1);
}

std::string ExtractFileName(const std::string& path) {
  const std::string leaf = Leaf(path);
  // Without a dot, rfind gives npos and substr keeps the whole leaf.
  return leaf.substr(0, leaf.rfind('.'));
}

std::string ExtractFilePath(const std::string& path) {
  const std::string generic = Generic(path);
  const size_t slash = generic.rfind('/');
  return slash == std::string::npos ? std::string() : generic.substr(0, slash);
}

bool FileExists(const std::string& path) { return platform::PathExists(path); }

// A std::string may hold zero bytes that its c_str would cut short.
bool IsEngineName(const std::string& name) { return name.find('\0') == std::string::npos; }

// The pointer lasts only as long as name is alive and unchanged.
const char* EngineName(const std::string& name) { return IsEngineName(name) ? name.c_str() : nullptr; }

std::string ResourceDiskPath(const std::string& name) {
  if (!IsEngineName(name)) return std::string();
  VELA* vela = velaAcquireInternal();
  // Copied at once: the engine's path buffer is shared.
  const std::string full = vela->Resource_FullPath(name.c_str());
  vela->System_Release();
  return platform::ResolvePath(full);
}

bool ResourceFileExists(const std::string& name) {
  const std::string disk = ResourceDiskPath(name);
  return !disk.empty() && FileExists(disk);
}

std::string ToLowerPath(const std::string& path) {
  std::string lower = path;
  for (char& c : lower) {
    if (c == '/') c = '\\';
    // ASCII only: bytes above 127 keep their case.
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace Tamberin
