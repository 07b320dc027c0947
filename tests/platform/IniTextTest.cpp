/*
 * Checks the text-level INI parser and editor. FindIniValue reads one key from a section and
 * SetIniValue returns a new text with one key set. The lookup table pins down how sections, keys,
 * quotes and blanks are matched. The edit table checks that only one line changes and that line
 * endings are followed. A fuzz loop feeds mangled and random bytes to both calls, then reads back
 * a value it has just set.
 */
#include "platform/IniText.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using platform::FindIniValue;
using platform::SetIniValue;

// Sample text that holds a key before any section, a section name repeated in another letter case,
// quoted, half-quoted and empty values, a line with no equals sign, and a bracketed name with
// padding.
constexpr const char* kIni =
    "; settings\n"
    "Orphan=before any section\n"
    "[SYSTEM]\n"
    "Windowed = 1 \n"
    "Title=\"Quoted Title\"\n"
    "Single='one'\n"
    "Mixed=\"half'\n"
    "Empty=\n"
    "NoEquals\n"
    "  Spaced Key  =  a = b  \n"
    "[System]\n"
    "Windowed=2\n"
    "CheatsEnabled=1\n"
    "[ Padded ]\n"
    "k=v\n";

TEST(IniText, LookupsFollowTheProfileRules) {
  const struct {
    const char* section;
    const char* key;
    bool found;
    const char* value;
  } cases[] = {
      {"SYSTEM", "Windowed", true, "1"},
      {"System", "WINDOWED", true, "1"},       // "System" is "SYSTEM": the first section wins
      {"System", "CheatsEnabled", false, ""},  // ... so a later section of that name is never read
      {"SYSTEM", "Title", true, "Quoted Title"},
      {"SYSTEM", "Single", true, "one"},
      {"SYSTEM", "Mixed", true, "\"half'"},
      {"SYSTEM", "Empty", true, ""},
      {"SYSTEM", "NoEquals", false, ""},
      {"SYSTEM", "spaced key", true, "a = b"},
      {"Padded", "K", true, "v"},
      {"", "Orphan", false, ""},
      {"Missing", "k", false, ""},
  };
  for (const auto& c : cases) {
    // The sentinel is compared only when a key is expected to be found, so a miss may leave it
    // changed or untouched.
    std::string value = "untouched";
    EXPECT_EQ(c.found, FindIniValue(kIni, c.section, c.key, &value)) << c.section << "/" << c.key;
    if (c.found) {
      EXPECT_EQ(c.value, value) << c.section << "/" << c.key;
    }
  }
}

TEST(IniText, CrLfLinesAndAByteOrderMarkAreRead) {
  std::string value;
  // The three leading bytes are the UTF-8 byte order mark. The CR before each LF must not end up
  // in the value, so "0.5" comes back clean.
  ASSERT_TRUE(FindIniValue("\xEF\xBB\xBF[Main]\r\nVolume=0.5\r\n", "main", "volume", &value));
  EXPECT_EQ("0.5", value);
}

// Each replaced line is rewritten as key=value with the key spelled as it was in the file. For
// example, asking for "X" turns "x = 1" into "x=9". A new key goes after the section's last key
// and before its blank lines. A new section goes at the end of the text. A line break in the value
// becomes a space, so it cannot start a new section.
TEST(IniText, SettingAValueChangesOneLineAndKeepsTheRest) {
  const struct {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"replace", "; c\n[A]\nx = 1\ny=2\n", "a", "X", "9", "; c\n[A]\nx=9\ny=2\n"},
      {"replace in the first of two sections", "[A]\nx=1\n[a]\nx=2\n", "A", "x", "3", "[A]\nx=3\n[a]\nx=2\n"},
      {"add to a section before the blank lines", "[A]\nx=1\n\n[B]\ny=2\n", "A", "z", "3",
       "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
      {"add to the last section without a final line break", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
      {"add a section", "[A]\nx=1", "B", "y", "2", "[A]\nx=1\n[B]\ny=2\n"},
      {"new file", "", "SYSTEM", "Windowed", "0", "[SYSTEM]\nWindowed=0\n"},
      {"CR LF kept", "[A]\r\nx=1\r\ny=2\r\n", "A", "x", "5", "[A]\r\nx=5\r\ny=2\r\n"},
      {"CR LF for new lines", "[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
      {"no lines smuggled in", "[A]\n", "A", "x", "1\n[B]\nevil=1", "[A]\nx=1 [B] evil=1\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.after, SetIniValue(c.before, c.section, c.key, c.value)) << c.name;
}

// Mutated and random texts: the parser reads any bytes, and a value set is read back.
TEST(IniText, FuzzedTextsParseAndRoundTrip) {
  // The seed adds a CRLF section holding K, a byte order mark in the middle of the text before a
  // section of the same name in lower case, a bare "=", and lone brackets.
  const std::string seed = std::string(kIni) + "[S]\r\nK=old\r\n\xEF\xBB\xBF[s]\n=\n[\n]\n";
  std::mt19937 random(20240611u);
  for (int round = 0; round < 4000; ++round) {
    std::string text = seed;
    // Each round applies one to eight edits: overwrite a byte, insert a byte that matters to the
    // syntax, erase up to seven bytes, or cut the text short.
    const int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits; ++e) {
      const size_t at = random() % (text.size() + 1);
      switch (random() % 4) {
        case 0: if (at < text.size()) text[at] = char(random()); break;
        case 1: text.insert(at, 1, "[]=\n\r\"' \t;"[random() % 10]); break;
        case 2: text.erase(at, random() % 8); break;
        case 3: text.resize(at); break;
      }
    }
    // Every tenth round throws the text away for up to 63 random bytes.
    if (round % 10 == 0) {
      text.resize(random() % 64);
      for (char& c : text) c = char(random());
    }
    std::string value;
    // The result is ignored: this lookup only has to get through arbitrary bytes, including zero
    // bytes kept by the explicit size.
    FindIniValue(std::string_view(text.data(), text.size()), "SYSTEM", "Windowed", &value);
    const std::string changed = SetIniValue(text, "S", "K", "new value");
    // The value is read back with section and key in another letter case, whatever the rest of the
    // text has become.
    ASSERT_TRUE(FindIniValue(changed, "s", "k", &value)) << round;
    ASSERT_EQ("new value", value) << round;
  }
}

}  // namespace
