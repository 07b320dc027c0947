/*
 * Checks UTF-8 sequences against the well-formed byte ranges and rebuilds text by copying each
 * good sequence and re-encoding every other byte as two bytes.
 */
#include "Tamberin/Saving/Utf8Text.h"

namespace Tamberin {

namespace {

bool Continuation(std::string_view text, size_t at) {
  return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

}  // namespace

size_t Utf8SequenceLength(std::string_view text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  // The caller must pass at < text.size(); text[at] is read unchecked.
  if (lead < 0x80) return 1;
  size_t length = 0;
  // Only the second byte has a narrowed range; the third and fourth bytes only need to be
  // continuation bytes.
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // This catches a sequence cut short after its lead byte; Continuation checks the bounds for the
  // bytes after that.
  if (at + 1 >= text.size()) return 0;
  const unsigned char second = static_cast<unsigned char>(text[at + 1]);
  if (second < low || second > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (!Continuation(text, at + i)) return 0;
  return length;
}

std::string RepairUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8SequenceLength(text, at);
    if (length) {
      out.append(text, at, length);
      at += length;
    } else {
      const unsigned char byte = static_cast<unsigned char>(text[at++]);
      // For example, byte 0xE9 becomes 0xC3 0xA9, that is, 0xC0|3 followed by 0x80|0x29.
      out += char(0xC0 | byte >> 6);
      out += char(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

}  // namespace Tamberin
