/*
 * Finds a per-user folder the program can write into. The sub-path is split and checked once, then
 * placed under each special folder in turn, with every level created, and the first result that
 * takes new files is returned. When none does, a warning goes to the log and the fallback is
 * returned; a message box also names the folders tried if the fallback refuses writes too.
 */
#include "Tamberin/Core/App/DataFolder.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Utils/StringUtils.h"
#include "platform/DataFolders.h"
#include "platform/MessageBox.h"

namespace OrrinFramework {

namespace {

// The parts of a relative sub-path, or none when it is empty, absolute or climbs out.
std::vector<std::string> SubPathParts(const std::string& subPath) {
  // A leading separator or any colon (a drive letter) would escape the special folder, so such a
  // path gives no parts.
  if (subPath.empty() || subPath[0] == '/' || subPath[0] == '\\' || subPath.find(':') != std::string::npos)
    return {};
  std::vector<std::string> parts;
  // Either separator splits. "a//./b" gives "a" and "b" because empty and "." parts are dropped,
  // while a single ".." anywhere rejects the whole path instead of being resolved.
  for (const std::string& part : Tamberin::ExplodeString("\\/", subPath)) {
    if (part == "..") return {};
    if (!part.empty() && part != ".") parts.push_back(part);
  }
  return parts;
}

}  // namespace

std::string GetSpecialFolderSubpath(int kind, const std::string& subPath) {
  const std::vector<std::string> parts = SubPathParts(subPath);
  if (parts.empty()) return "";
  std::string result = platform::SpecialFolderPath(platform::SpecialFolder(kind));
  if (result.empty()) return "";
  for (const std::string& part : parts) {
    result += "/" + part;
    std::error_code error;
    // The error is ignored: a level that already exists is fine, and one that could not be made
    // shows up as a folder that refuses writes.
    std::filesystem::create_directory(result, error);
  }
  return result + "/";
}

bool IsFolderWritable(const std::string& folder) { return platform::FolderAcceptsWrites(folder); }

std::string FindWritableDataFolder(const std::string& subPath, const std::string& fallback) {
  std::string looked;
  // A bad sub-path goes straight to the fallback without touching any special folder.
  if (!SubPathParts(subPath).empty()) {
    for (const platform::SpecialFolder kind : {platform::SpecialFolder::AppData, platform::SpecialFolder::CommonAppData,
                                               platform::SpecialFolder::LocalAppData}) {
      const std::string candidate = GetSpecialFolderSubpath(int(kind), subPath);
      if (IsFolderWritable(candidate)) return candidate;
      // Folders that could not be found give an empty candidate and are left out of the list; the
      // trailing ", " separates the fallback appended after them.
      if (!candidate.empty()) looked += candidate + ", ";
    }
  }
  Tamberin::CGameLog::Instance().Warning("Unable to find suitable folder to save data.");
  // The log is no help then: it is written into the same folders. The player learns it once,
  // before playing, and plays on.
  if (!IsFolderWritable(fallback))
    platform::ShowMessageBox("Warning", ("Your progress cannot be saved: none of the folders the game looked in takes "
                                         "new files (" + looked + fallback + "). The game goes on without saving.")
                                            .c_str());
  // The fallback is returned even when it takes no new files.
  return fallback;
}

}  // namespace OrrinFramework
