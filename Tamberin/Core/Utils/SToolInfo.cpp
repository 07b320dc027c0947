/*
 * Scans a tools folder. Each subfolder becomes a tool when the base names of its files end in both
 * the inventory suffix and the window suffix; an empty-icon file is optional. The results go into
 * one static list that every call refills.
 */
#include "Tamberin/Core/Utils/SToolInfo.h"

#include <cctype>
#include <filesystem>

#include "Tamberin/Core/Text/GlobalTexts.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "platform/Paths.h"

namespace Tamberin {

namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix) {
  if (suffix.size() > text.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    const char a = text[text.size() - suffix.size() + i];
    const char b = suffix[i];
    // Cast to unsigned char, as std::toupper requires for bytes above 127.
    if (std::toupper(static_cast<unsigned char>(a)) != std::toupper(static_cast<unsigned char>(b))) return false;
  }
  return true;
}

std::string NativeJoin(const std::string& folder, const std::string& name) {
  std::string path = folder;
  // "a" and "b" give "a\b"; "a/" and "b" give "a/b", which the loop below turns into "a\b".
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '\\';
  path += name;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// A folder that is missing, is a file or cannot be read is an error, not an empty list.
std::vector<platform::FolderEntry> ListOrThrow(const std::string& folder) {
  std::error_code error;
  std::vector<platform::FolderEntry> entries = platform::ListFolder(folder, &error);
  if (error) throw std::filesystem::filesystem_error("cannot list the tools folder", folder, error);
  return entries;
}

}  // namespace

std::vector<SToolInfo>& ParseToolsDirectory(const std::string& folder) {
  return ParseToolsDirectory(folder, TOOL_INV_ICON, TOOL_WND_ICON);
}

std::vector<SToolInfo>& ParseToolsDirectory(const std::string& folder, const std::string& invSuffix,
                                            const std::string& windowSuffix) {
  // The list is static, so every reference returned earlier sees the latest scan.
  static std::vector<SToolInfo> tools;
  tools.clear();
  for (const platform::FolderEntry& tool : ListOrThrow(folder)) {
    if (!tool.folder) continue;
    const std::string toolFolder = NativeJoin(folder, tool.name);
    SToolInfo info;
    for (const platform::FolderEntry& file : ListOrThrow(toolFolder)) {
      if (file.folder) continue;
      // "HammerInvIcon.png" gives "HammerInvIcon", which ends in "InvIcon".
      const std::string base = ExtractFileName(file.name);
      const std::string path = NativeJoin(toolFolder, file.name);
      // The suffixes are tested in this order: a base name matching more than one counts for the
      // first match.
      if (EndsWithIgnoringCase(base, invSuffix))
        info.toolInvPath = path;
      else if (EndsWithIgnoringCase(base, windowSuffix))
        info.toolWindowPath = path;
      else if (EndsWithIgnoringCase(base, TOOL_EMPTY_ICON))
        info.toolEmptyPath = path;
    }
    if (info.toolInvPath.empty() || info.toolWindowPath.empty()) continue;
    // The tool name is the folder name with any extension dropped: "Saw.v2" gives "Saw".
    info.toolName = ExtractFileName(tool.name);
    tools.push_back(info);
  }
  return tools;
}

}  // namespace Tamberin
