/*
 * Converts values to text and back using the classic locale, reads booleans, angles and hex, and
 * splits texts either at single characters or at whole separators.
 */
#include "Tamberin/Core/Utils/StringUtils.h"

#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace Tamberin {

namespace {

template <typename T>
std::string StreamText(const T& value) {
  std::ostringstream out;
  // The classic locale keeps '.' as the decimal point and adds no digit grouping, whatever the
  // global locale.
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

}  // namespace

std::string ToString(const char* text) { return text ? text : ""; }

std::string ToString(const std::string& text) { return text; }

std::string ToString(int value) { return StreamText(value); }

std::string ToString(float value) { return StreamText(value); }

bool StringToBool(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  // "12abc" gives 12 and so true; "abc" and "0.5" both give 0 and so false.
  return std::strtol(text.c_str(), nullptr, 10) != 0;
}

float ParseAngle(const std::string& text) {
  const float value = float(std::strtod(text.c_str(), nullptr));
  const size_t d = text.find('d');
  // Degrees only when the text's first 'd' is its last character: "90d" gives 90 times pi/180,
  // about 1.5708.
  if (d != std::string::npos && d + 1 == text.size()) return value * 0.01745329238474369f;
  return value;
}

uint32_t HexStringToInt(const std::string& text) {
  uint32_t result = 0;
  for (char c : text) {
    int v = static_cast<unsigned char>(c);
    // 'a' (97) becomes 58 and then 10; 'A' (65) becomes 10; '9' stays 9; 'x' (120) ends at 26,
    // which is held to 15 below.
    if (v > 96) v -= 39;
    if (v > 64) v -= 7;
    v -= 48;
    if (v > 15) v = 15;
    // Shifting a uint32_t drops any digits beyond eight off the front.
    result = (result << 4) | uint32_t(v);
  }
  return result;
}

std::string IntToHexString(uint32_t value) {
  char text[11];
  // Eleven bytes: "0x", eight digits and the terminator.
  std::snprintf(text, sizeof text, "0x%08X", unsigned(value));
  return text;
}

std::vector<std::string> ExplodeString(const std::string& separators, const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (separators.find(text[i]) == std::string::npos) continue;
    if (i > start) pieces.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  // ",a,,b," split at "," gives "a", "b" and a final empty piece.
  pieces.push_back(text.substr(start));
  return pieces;
}

std::vector<std::string> SplitBySeparators(const std::string& text, const std::vector<std::string>& separators) {
  std::vector<std::string> pieces;
  if (separators.empty()) return pieces;
  const char* const kBlank = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kBlank);
  // A blank text gives no pieces; whitespace around the text is trimmed before the search.
  if (first == std::string::npos) return pieces;
  const std::string s = text.substr(first, text.find_last_not_of(kBlank) - first + 1);

  // Each separator's next place, searched again only once the cut has passed it: a separator
  // that no longer occurs is not looked for over the rest of the text at every cut.
  std::vector<size_t> next;
  for (const std::string& separator : separators) next.push_back(separator.empty() ? std::string::npos : s.find(separator));
  size_t pos = 0;
  for (;;) {
    size_t best = std::string::npos;
    size_t bestLength = 0;
    for (size_t i = 0; i < separators.size(); ++i) {
      const std::string& separator = separators[i];
      if (next[i] != std::string::npos && next[i] < pos) next[i] = s.find(separator, pos);
      const size_t at = next[i];
      if (at == std::string::npos) continue;
      // At the same place the longer separator wins: "-" and "->" split "a->b" into "a->" and "b".
      if (at < best || (at == best && separator.size() > bestLength)) {
        best = at;
        bestLength = separator.size();
      }
    }
    if (best == std::string::npos) break;
    // Each piece runs through the separator it ended at.
    pieces.push_back(s.substr(pos, best + bestLength - pos));
    pos = best + bestLength;
  }
  if (pos < s.size()) pieces.push_back(s.substr(pos));
  return pieces;
}

}  // namespace Tamberin
