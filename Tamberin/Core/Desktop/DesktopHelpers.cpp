/*
 * Desktop extras asked for by scripts. Wallpaper and screen-saver requests only log the absolute
 * path they would use, with the wallpaper chosen by the primary display's shape and width. A
 * resource is copied from inside the program folder to a plain file name in the documents folder;
 * each check that fails logs a warning and gives false.
 */
#include "Tamberin/Core/Desktop/DesktopHelpers.h"

#include <filesystem>

#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "Tamberin/Core/Utils/StringUtils.h"
#include "platform/Desktop.h"
#include "platform/HeapBlock.h"
#include "platform/Paths.h"
#include "platform/WholeFile.h"

namespace Tamberin {

namespace {

// Extras are pictures and small programs; anything larger is not one.
constexpr uintmax_t kMaxResourceBytes = uintmax_t(256) << 20;

void LogWallpaper(const std::string& name) {
  std::string path = name;
  MakeAbsolutePath(path);
  CGameLog::Instance().Info("The desktop wallpaper cannot be set on this platform: " + path);
}

bool ScreenSize(int* width, int* height) {
  if (platform::PrimaryDisplaySize(width, height)) return true;
  CGameLog::Instance().Warning("The screen size is unknown: no wallpaper chosen");
  return false;
}

// A path inside the program's folder: relative, no drive, no ".." component.
bool StaysInProgramFolder(const std::string& path) {
  // The colon check rejects drive paths such as "C:file".
  if (path.empty() || path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':')) return false;
  for (const std::string& part : ExplodeString("/\\", path))
    if (part == "..") return false;
  return true;
}

bool IsPlainFileName(const std::string& name) {
  // Without separators the target cannot leave the documents folder.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

bool Refuse(const std::string& why) {
  CGameLog::Instance().Warning("SaveResourceIntoMyDocumetsFolder: " + why);
  return false;
}

}  // namespace

const std::string& ChooseWallpaper(int width, int height, const std::string& at1024, const std::string& narrower,
                                   const std::string& wider, const std::string& other) {
  // Height 0 is caught before the division. 1024x768, 800x600 and 1280x960 divide to exactly the
  // same double as 4/3, while 1280x800 (1.6) gives `other`.
  if (height == 0 || double(width) / double(height) != 4.0 / 3.0) return other;
  if (width == 1024) return at1024;
  // For example 800x600 gives `narrower` and 1280x960 gives `wider`.
  return width < 1024 ? narrower : wider;
}

void SetSystemWallpaper(const std::string& baseName) {
  int width = 0, height = 0;
  if (!ScreenSize(&width, &height)) return;
  // The order matches ChooseWallpaper's parameters: 1024 wide, narrower, wider, then any other
  // shape.
  static const std::string suffixes[] = {"-1024x768.bmp", "-800x600.bmp", "-1280x960.bmp", "-1280x800.bmp"};
  LogWallpaper(baseName + ChooseWallpaper(width, height, suffixes[0], suffixes[1], suffixes[2], suffixes[3]));
}

void SetSystemWallpaper(const std::string& at1024, const std::string& narrower, const std::string& wider,
                        const std::string& other) {
  int width = 0, height = 0;
  if (!ScreenSize(&width, &height)) return;
  LogWallpaper(ChooseWallpaper(width, height, at1024, narrower, wider, other));
}

void SetSystemScreenSaver(const std::string& name) {
  const std::string exe = ".exe";
  // A name ending in ".exe" is refused before any path is built.
  if (name.size() >= exe.size() && name.compare(name.size() - exe.size(), exe.size(), exe) == 0) {
    CGameLog::Instance().Warning("SetSystemScreenSaver: a program named by a script is never run: " + name);
    return;
  }
  std::string path = name;
  MakeAbsolutePath(path);
  CGameLog::Instance().Info("The screen saver cannot be set on this platform: " + path);
}

bool SaveResourceIntoMyDocumetsFolder(const std::string& source, const std::string& target) {
  if (!StaysInProgramFolder(source)) return Refuse("the source is not inside the program folder: " + source);
  if (!IsPlainFileName(target)) return Refuse("the destination is not a plain file name: " + target);
  const std::string folder = platform::DocumentsFolder();
  if (folder.empty()) return Refuse("there is no documents folder");
  std::string from = source;
  MakeAbsolutePath(from);
  from = platform::ResolvePath(from);
  std::error_code sizeError;
  // The size is read before the content, so an oversized file is refused without being loaded into
  // memory.
  const uintmax_t size = std::filesystem::file_size(from, sizeError);
  if (sizeError) return Refuse("cannot read " + from + ": " + sizeError.message());
  if (size > kMaxResourceBytes) return Refuse(from + " is too large");
  platform::HeapBlock content;
  std::string error;
  if (!platform::ReadWholeFile(from, &content, &error)) return Refuse("cannot read " + from + ": " + error);
  const std::string to = folder + "/" + target;
  // The heap block's bytes are passed as a character view of exactly `content.size` bytes.
  if (!platform::WriteWholeFile(to, std::string_view(reinterpret_cast<const char*>(content.data.get()), content.size), &error))
    return Refuse("cannot write " + to + ": " + error);
  return true;
}

}  // namespace Tamberin
