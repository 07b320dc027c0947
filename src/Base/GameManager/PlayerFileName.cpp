#include "src/Base/GameManager/PlayerFileName.h"

#include <algorithm>

namespace Tamberin {

namespace {

constexpr char kSuffix[] = "_state.xml";

bool NeedsEncoding(unsigned char c) { return c == '/' || c == '\\' || c == ':' || c == '%' || c < 0x20 || c == 0x7F; }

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

}  // namespace Tamberin
