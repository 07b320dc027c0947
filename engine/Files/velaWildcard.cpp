/*
 * Matches a file name against a pattern in which '*' takes any run of characters and '?' takes
 * exactly one, with letters compared without ASCII case. velaWildcardMatch first tries the whole
 * pattern. If that fails and the pattern ends in ".*", it retries without that suffix for a name
 * with no dot. So "*.*" fails on "readme" but then matches it as "*".
 */
#include "engine/Files/velaWildcard.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameLetter(char a, char b) { return Lower(a) == Lower(b); }

// Iterative match with one backtrack point for the last '*'.
bool Match(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && SameLetter(pattern[p], name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      // A mismatch after a star lets that star take one more character: "a*c" against "abbc"
      // retries from name positions 2 and 3 until the 'c' lines up.
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool velaWildcardMatch(std::string_view pattern, std::string_view name) {
  if (Match(pattern, name)) return true;
  constexpr std::string_view kAnyExtension = ".*";
  const bool endsWithAnyExtension =
      pattern.size() >= kAnyExtension.size() && pattern.substr(pattern.size() - kAnyExtension.size()) == kAnyExtension;
  return endsWithAnyExtension && name.find('.') == std::string_view::npos &&
         Match(pattern.substr(0, pattern.size() - kAnyExtension.size()), name);
}
