/*
 * Converts text one character at a time. Cp1252FromUtf8 decodes each UTF-8 sequence and looks up
 * its code-page byte. Utf8FromCp1252 takes each byte's code point, from kHighControls for 0x80 to
 * 0x9F and the byte itself otherwise, and encodes it. A character with no counterpart, a NUL
 * included, becomes '?' in either direction.
 */
#include "platform/CodePage.h"

namespace platform {

namespace {

// Code points of bytes 0x80-0x9F; 0 marks the five undefined bytes.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Decodes one UTF-8 sequence at text[*pos]; malformed bytes decode as U+FFFD one at a time.
char32_t NextCodePoint(const std::string& text, size_t* pos) {
  const unsigned char lead = static_cast<unsigned char>(text[*pos]);
  // The lead byte's top bits give the continuation count: 0xC3 >> 5 is 0x6, one; 0xE2 >> 4 is 0xE,
  // two; 0xF0 >> 3 is 0x1E, three; a stray continuation byte gives -1.
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  // Only one byte is consumed on error, so decoding picks up again at the very next byte.
  if (extra < 0 || *pos + extra >= text.size()) {
    ++*pos;
    return 0xFFFD;
  }
  // The mask keeps the lead's payload bits: with one extra byte it is 0x1F, so C3 A9 decodes to
  // (0x03 << 6) | 0x29 = 0xE9.
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[*pos + i]);
    if ((c & 0xC0) != 0x80) {
      ++*pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  *pos += extra + 1;
  return cp;
}

// Three bytes at most, which covers every code point Utf8FromCp1252 passes in.
void AppendUtf8(std::string* out, char32_t cp) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

unsigned char Cp1252FromCodePoint(char32_t codePoint) {
  if (codePoint == 0) return 0;
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<unsigned char>(codePoint);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] != 0 && kHighControls[i] == codePoint) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

std::string Cp1252FromUtf8(const std::string& utf8) {
  std::string out;
  for (size_t pos = 0; pos < utf8.size();) {
    const unsigned char byte = Cp1252FromCodePoint(NextCodePoint(utf8, &pos));
    out.push_back(byte ? static_cast<char>(byte) : '?');
  }
  return out;
}

std::string Utf8FromCp1252(const std::string& text) {
  std::string out;
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const char32_t cp = byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
    AppendUtf8(&out, cp ? cp : U'?');
  }
  return out;
}

}  // namespace platform
