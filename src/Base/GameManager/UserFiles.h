// The files that hold a player's own data (the profiles file and the players' state files), each
// named by its full path. A file is reached only as an entry of the folder named in its path: that
// folder is opened without following a link in its place, and the entry is read, replaced,
// deleted or renamed itself, never what a link there points to. Writes replace a file whole,
// through a temporary file beside it that is renamed over it.
#pragma once

#include <cstddef>
#include <string>

namespace Tamberin {
namespace UserFiles {

// At most limit + 1 bytes of a regular file, so that one too large still shows as such. False
// when it cannot be opened or read (missing, a link, a folder, no permission).
bool Read(const std::string& path, size_t limit, std::string* bytes);
// Creates the folder when it is missing. On failure the old file stays as it was, no temporary
// file is left, and a warning goes to the log.
bool Write(const std::string& path, const std::string& bytes);
// Deletes the entry unless it is a folder; false when nothing was deleted.
bool Remove(const std::string& path);
// Whether both entries exist and are one file: on a folder that ignores letter case, or through
// hard links, two names may stand for one file.
bool SameFile(const std::string& path, const std::string& other);
// Renames the entry to path + ".bad", or ".bad.1", ".bad.2" ..., the first name that is free, so
// nothing set aside earlier is lost. The new path; empty when nothing was renamed.
std::string MoveAside(const std::string& path);

}  // namespace UserFiles
}  // namespace Tamberin
