// The per-user folders a program keeps its files in, from the XDG base directories, and the test
// whether a folder takes new files.
#pragma once

#include <string>

namespace platform {

// The kinds of special folder, numbered as the program's callers name them.
enum class SpecialFolder {
  AppData = 26,        // $XDG_DATA_HOME, else ~/.local/share
  LocalAppData = 28,   // $XDG_STATE_HOME, else ~/.local/state
  CommonAppData = 35,  // the first entry of $XDG_DATA_DIRS, else /usr/local/share
};

// The folder without a trailing '/', created when missing; empty when it cannot be found or made.
// Relative values of the variables count as unset.
std::string SpecialFolderPath(SpecialFolder kind);

// Creates a file of a unique name in the folder (never an existing one), writes a few bytes,
// closes and removes it. An empty folder is the working folder.
bool FolderAcceptsWrites(const std::string& folder);

}  // namespace platform
