// Finding the per-user folder the program writes into: the first special folder, in a fixed order,
// that takes new files once the program's own sub-folder is made inside it.
#pragma once

#include <string>

namespace OrrinFramework {

// The first of the user's data folder, the folder shared by all users and the user's local state
// folder in which `subPath` (relative, with '\' or '/' between its parts) can be written; else,
// with a Warning in the HTML log, the fallback unchanged. A sub-path that is empty, absolute or
// climbs with ".." also gives the fallback. When the fallback takes no new files either, a message
// box tells the player that nothing will be saved and names the folders tried.
std::string FindWritableDataFolder(const std::string& subPath, const std::string& fallback);

// The special folder of that kind (26, 35 or 28) followed by the sub-path, each missing level
// created, ending with '/'; empty when the special folder cannot be found or the sub-path is
// not acceptable.
std::string GetSpecialFolderSubpath(int kind, const std::string& subPath);

// Whether a new file can be written in the folder (a trailing separator is optional; empty is the
// working folder). Nothing already in the folder is touched.
bool IsFolderWritable(const std::string& folder);

}  // namespace OrrinFramework
