// The text of an ini file as the Windows profile functions read and write it: sections and keys
// compare ignoring case, the first section of a name wins, values are trimmed and lose one pair
// of enclosing quotes. Lines before the first section, lines without '=' and unknown lines are
// kept but never match. Works on any bytes.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// True with the value when the first section of that name holds the key.
bool FindIniValue(std::string_view text, std::string_view section, std::string_view key, std::string* value);

// The text with key=value set: the key's line in the first section of that name is replaced, or
// a line is added at the end of that section, or the section is added at the end of the text.
// Every other line stays as it was. Line breaks inside the arguments become spaces, so a value
// can never add lines of its own.
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace platform
