/*
 * Checks velaWildcardMatch against pattern and name pairs. The cases show that matching ignores
 * case and that "*" spans any run, including an empty one. They show that "*.*" also matches a
 * name without a dot, that "?" takes exactly one character, and that an empty pattern matches only
 * an empty name.
 */
#include "engine/Files/velaWildcard.h"

#include <gtest/gtest.h>

namespace {

TEST(velaWildcard, Cases) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.txt", "a.txt", true},      {"*.txt", "A.TXT", true},      {"*.txt", "a.txt.bak", false},
      {"*.*", "noext", true},        {"*.*", "a.b", true},          {"*", "anything", true},
      {"a*.*", "abc", true},         {"*.png", "png", false},       {"?", "ab", false},
      {"a?c", "abc", true},          {"a?c", "ac", false},          {"*b*", "abc", true},
      {"*a*a", "banana", true},      {"level??.lua", "Level01.LUA", true}, {"", "", true},
      {"", "a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.match, velaWildcardMatch(c.pattern, c.name)) << c.pattern << " " << c.name;
}

}  // namespace
