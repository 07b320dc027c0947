#include "Tamberin/Saving/XmlEscape.h"

#include <cstdio>

#include "platform/CodePage.h"

namespace Tamberin {

namespace {

void AppendReference(std::string* out, unsigned char code) {
  char reference[8];
  std::snprintf(reference, sizeof reference, "&#x%02X;", unsigned(code));
  *out += reference;
}

}  // namespace

std::string EscapeXml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    const unsigned char code = static_cast<unsigned char>(c);
    // Text is code page 1252 inside the program and UTF-8 in the file.
    if (code >= 0x80) {
      out += platform::Utf8FromCp1252(std::string(1, c));
      ++at;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (code < 0x20 || code == 0x7f)
          AppendReference(&out, code);
        else
          out += c;
    }
    ++at;
  }
  return out;
}

}  // namespace Tamberin
