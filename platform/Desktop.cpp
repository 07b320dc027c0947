/*
 * Answers desktop questions through SDL and the environment: the first display's desktop size, the
 * clipboard's text converted from UTF-8 to the program's code page, and the documents folder. The
 * documents folder is the first of XDG_DOCUMENTS_DIR, the user-dirs entry and ~/Documents that
 * names an existing absolute folder, with the home folder as the fallback.
 */
#include "platform/Desktop.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/CodePage.h"

namespace platform {

namespace {

std::string Home() {
  const char* home = std::getenv("HOME");
  // An unset or relative HOME counts as no home; trailing slashes go, so "/home/u//" gives
  // "/home/u" while "/" stays "/".
  if (!home || home[0] != '/') return "";
  std::string folder = home;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && path[0] == '/' && std::filesystem::is_directory(path, error);
}

// The documents entry of the user-dirs file: XDG_DOCUMENTS_DIR="$HOME/..." or an absolute path.
std::string UserDirsEntry(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string folder = config && config[0] == '/' ? std::string(config) : home + "/.config";
  std::ifstream file(folder + "/user-dirs.dirs");
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  std::string line;
  while (std::getline(file, line)) {
    // Only lines that start exactly with the key count, so indented or commented-out entries are
    // skipped.
    if (line.compare(0, key.size(), key) != 0) continue;
    const size_t end = line.find('"', key.size());
    if (end == std::string::npos) return "";
    std::string value = line.substr(key.size(), end - key.size());
    // Only a leading $HOME is replaced, e.g. "$HOME/Docs" gives home + "/Docs"; anything else
    // stays as written and must be absolute to pass IsFolder.
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    return value;
  }
  return "";
}

}  // namespace

bool PrimaryDisplaySize(int* width, int* height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  *width = mode.w;
  *height = mode.h;
  return true;
}

bool ClipboardHasText() { return SDL_HasClipboardText() == SDL_TRUE; }

std::string ClipboardText() {
  char* utf8 = SDL_GetClipboardText();
  if (!utf8) return "";
  const std::string text = Cp1252FromUtf8(utf8);
  // The text is converted before SDL's copy is freed, since SDL_free is what that allocation
  // needs.
  SDL_free(utf8);
  return text;
}

std::string DocumentsFolder() {
  const std::string home = Home();
  const char* variable = std::getenv("XDG_DOCUMENTS_DIR");
  // Empty candidates fail IsFolder, so an unset variable, a missing entry or a missing home moves
  // on to the next.
  for (const std::string& candidate : {variable ? std::string(variable) : std::string(), UserDirsEntry(home),
                                       home.empty() ? std::string() : home + "/Documents"}) {
    if (IsFolder(candidate)) return candidate;
  }
  return home;
}

}  // namespace platform
