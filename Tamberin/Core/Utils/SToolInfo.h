// One tool found on disk: its name and the full paths of its icons.
#pragma once

#include <string>
#include <vector>

namespace Tamberin {

struct SToolInfo {
  std::string toolName;
  std::string toolInvPath;
  std::string toolWindowPath;
  std::string toolEmptyPath;
};

// Each tool is a folder holding its icon files; a tool needs both an inventory and a window icon
// (file base names ending in the suffixes, compared ignoring case) to be listed. The returned
// list is refilled by every scan. A folder that cannot be listed (missing, a file, unreadable)
// throws a filesystem error.
std::vector<SToolInfo>& ParseToolsDirectory(const std::string& folder);
std::vector<SToolInfo>& ParseToolsDirectory(const std::string& folder, const std::string& invSuffix,
                                            const std::string& windowSuffix);

}  // namespace Tamberin
