#include "Tamberin/Saving/XmlEscape.h"

#include <cstdio>

namespace Tamberin {

std::string EscapeXml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char reference[8];
          std::snprintf(reference, sizeof reference, "&#x%02X;", unsigned(static_cast<unsigned char>(c)));
          out += reference;
        } else {
          out += c;
        }
    }
  }
  return out;
}

}  // namespace Tamberin
