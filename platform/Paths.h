// Where the program's paths meet the disk. Content written on Windows names files with either
// separator and in any letter case, so every open, existence test and listing goes through one
// resolver: '\' becomes '/', and a component that does not exist as written is matched against
// its folder's entries ignoring (ASCII) case.
#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

struct FolderEntry {
  std::string name;
  bool folder = false;
};

// The path with '\' turned into '/'; nothing else changes.
std::string NativePath(std::string_view path);

// The native path of an existing file or folder when one matches ignoring case; components that
// match nothing stay as written, so a path for a new file keeps its resolved folder. A path
// holding a zero byte names nothing (the system would read it cut short, as another path): it
// resolves to "", does not exist and cannot be listed.
std::string ResolvePath(std::string_view path);

bool PathExists(std::string_view path);

// The working folder as the system resolved it, with a trailing '/'; "./" when it cannot be told.
std::string WorkingFolder();

// Paths inside this folder are taken exactly as written: the files the program writes there (a
// player's, say) must never stand for one another by letter case. Empty (the default) exempts
// nothing. Set once at start-up, before other threads run.
void SetExactCaseFolder(std::string_view folder);

// The entries of a folder ("." and ".." left out), sorted by name; empty when it cannot be read,
// and then *error (when given) says why. Links count as what they point to.
std::vector<FolderEntry> ListFolder(std::string_view folder, std::error_code* error = nullptr);

}  // namespace platform
