#include "src/Base/GameManager/PlayerFileName.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace Tamberin {

namespace {

constexpr char kSuffix[] = "_state.xml";

bool NeedsEncoding(unsigned char c) { return c == '/' || c == '\\' || c == ':' || c == '%' || c < 0x20 || c == 0x7F; }

// A zero byte ends names where they are used as C strings, and a byte the code page maps to no
// character is written as '?'.
bool KeptAsText(char c) {
  const std::string byte(1, c);
  return c != '\0' && platform::Cp1252FromUtf8(platform::Utf8FromCp1252(byte)) == byte;
}

}  // namespace

std::string PlayerFileName(const std::string& name) {
  std::string file;
  if (std::none_of(name.begin(), name.end(), [](char c) { return NeedsEncoding(static_cast<unsigned char>(c)); })) {
    file = name;
  } else {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : name) {
      const auto byte = static_cast<unsigned char>(c);
      if (NeedsEncoding(byte)) {
        file += '%';
        file += kHex[byte >> 4];
        file += kHex[byte & 0xF];
      } else {
        file += c;
      }
    }
  }
  file += kSuffix;
  return file.size() > kMaxPlayerFileName ? std::string() : file;
}

std::string PlayerNameFault(const std::string& name) {
  // Such a name is not written out whole: the log would carry the very bytes it cannot keep.
  if (!std::all_of(name.begin(), name.end(), KeptAsText))
    return "A player name holding a zero byte or a byte without a character in code page 1252 is refused.";
  if (PlayerFileName(name).empty()) return "The player name \"" + name + "\" is too long for a file name.";
  return "";
}

}  // namespace Tamberin
