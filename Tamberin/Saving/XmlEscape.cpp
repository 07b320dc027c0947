#include "Tamberin/Saving/XmlEscape.h"

#include <cstdio>

#include "platform/CodePage.h"

namespace Tamberin {

namespace {

// U+E000 in UTF-8 is EE 80 80; the 32 control characters take EE 80 80 to EE 80 9F.
constexpr unsigned char kPrivateLead = 0xEE;
constexpr unsigned char kPrivateSecond = 0x80;

bool StoredAsPrivateUse(unsigned char code) { return code < 0x20 && code != '\t' && code != '\n' && code != '\r'; }

void AppendReference(std::string* out, unsigned char code) {
  char reference[8];
  std::snprintf(reference, sizeof reference, "&#x%02X;", unsigned(code));
  *out += reference;
}

}  // namespace

std::string EscapeXml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const unsigned char code = static_cast<unsigned char>(c);
    // Text is code page 1252 inside the program and UTF-8 in the file.
    if (code >= 0x80) {
      out += platform::Utf8FromCp1252(std::string(1, c));
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (StoredAsPrivateUse(code)) {
          out += char(kPrivateLead);
          out += char(kPrivateSecond);
          out += char(kPrivateSecond | code);
        } else if (code < 0x20 || code == 0x7f) {
          AppendReference(&out, code);
        } else {
          out += c;
        }
    }
  }
  return out;
}

namespace {

// Calls plain for each run of the UTF-8 text between the control characters written as private-use
// characters, and control for each of those, in order.
template <typename Plain, typename Control>
void ForEachControl(const std::string& utf8, Plain plain, Control control) {
  size_t from = 0;  // the start of the run not yet handed on
  for (size_t at = 0; at + 2 < utf8.size(); ++at) {
    const unsigned char third = static_cast<unsigned char>(utf8[at + 2]);
    if (static_cast<unsigned char>(utf8[at]) != kPrivateLead ||
        static_cast<unsigned char>(utf8[at + 1]) != kPrivateSecond || (third & 0xE0) != kPrivateSecond ||
        !StoredAsPrivateUse(third & 0x1F))
      continue;
    plain(utf8.substr(from, at - from));
    control(static_cast<unsigned char>(third & 0x1F));
    at += 2;
    from = at + 1;
  }
  plain(utf8.substr(from));
}

}  // namespace

std::string TextFromXml(const std::string& utf8) {
  std::string out;
  ForEachControl(
      utf8, [&](const std::string& run) { out += platform::Cp1252FromUtf8(run); },
      [&](unsigned char code) { out += char(code); });
  return out;
}

std::string WithControlReferences(const std::string& written) {
  std::string out;
  ForEachControl(
      written, [&](const std::string& run) { out += run; }, [&](unsigned char code) { AppendReference(&out, code); });
  return out;
}

}  // namespace Tamberin
