// Ini files on disk with the profile functions' semantics (see IniText.h). A write reads the
// whole file, changes one line and replaces the file atomically; a file that exists but cannot
// be read is never overwritten.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// False when the file, the section or the key is missing.
bool ReadIniValue(std::string_view path, std::string_view section, std::string_view key, std::string* value);

// Creates the file when it is missing. On failure, false with the reason in *error.
bool WriteIniValue(std::string_view path, std::string_view section, std::string_view key, std::string_view value,
                   std::string* error);

}  // namespace platform
