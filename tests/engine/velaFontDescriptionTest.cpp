// The font description reader: header, line endings, letter codes, malformed lines, and fuzzing.
#include <gtest/gtest.h>

#include <string>

#include "ByteMutator.h"
#include "engine/Drawing/velaFontDescription.h"
#include "engine/Drawing/velaSystemFont.h"

namespace {

using Entry = velaFontDescription::Entry;

// Runs one parse and returns its entries; ok, when given, receives Parse's result.
std::vector<Entry> Parse(const std::string& text, bool* ok = nullptr) {
  velaFontDescription description;
  const bool parsed = description.Parse(text.data(), text.size());
  if (ok) *ok = parsed;
  return description.Entries();
}

TEST(velaFontDescription, HeaderMustBeTheWholeFirstLine) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"[VELAFONT]", true},
      {"[VELAFONT]\r\nChar=\"A\",0,0,1,1,0,0", true},
      {"[VELAFONT] \nChar=\"A\",0,0,1,1,0,0", false},
      {"[velafont]\n", false},
      {"\n[VELAFONT]\n", false},
      {"[VELAFONT", false},
      {"", false},
  };
  // Only the exact "[VELAFONT]" followed by a line end or the end of text passes; a trailing
  // blank, lower case, a leading empty line, an unclosed bracket and empty text fail.
  for (const Case& c : cases) {
    bool ok = false;
    Parse(c.text, &ok);
    EXPECT_EQ(c.ok, ok) << c.text;
  }
}

TEST(velaFontDescription, LinesEndWithCrLfOrBoth) {
  for (const char* eol : {"\n", "\r", "\r\n"}) {
    // Lines number as header 1, Bitmap 2, empty 3, letter A 4, code 42 5; "\r\n" must count as one
    // line end or the two letters would get higher numbers.
    const std::string text = std::string("[VELAFONT]") + eol + "Bitmap = a.png" + eol + eol +
                             "Char=\"A\",1,2,3,4,-1,-2" + eol + "Char=42,5,6,7,8,9,10";
    const std::vector<Entry> entries = Parse(text);
    ASSERT_EQ(3u, entries.size()) << "line end " << int(eol[0]);
    EXPECT_EQ(Entry::BITMAP, entries[0].kind);
    EXPECT_EQ("a.png", entries[0].bitmap);
    EXPECT_EQ('A', entries[1].code);
    EXPECT_EQ(4, entries[1].line);
    // Unquoted codes are hexadecimal: 42 is 0x42.
    EXPECT_EQ(0x42, entries[2].code);
    EXPECT_EQ(5, entries[2].line);
  }
}

TEST(velaFontDescription, LetterLines) {
  struct Case {
    const char* line;
    int code;  // -1: the line is skipped without complaint
    int x, y, w, h, pre, post;
  } cases[] = {
      {"Char=\"A\",1,2,3,4,5,6", 'A', 1, 2, 3, 4, 5, 6},
      {"Char=41,1,2,3,4,5,6", 0x41, 1, 2, 3, 4, 5, 6},
      {"Char=  ff , 291 , 265 , 16 , 32 , -1 , -1", 0xFF, 291, 265, 16, 32, -1, -1},
      {"Char=E9,1,2,3,4,+5,-6 trailing text", 0xE9, 1, 2, 3, 4, 5, -6},
      {"Char=\"\"\",7,0,5,32,0,0", '"', 7, 0, 5, 32, 0, 0},
      {"Char=\" \",1,1,10,32,-1,-1", ' ', 1, 1, 10, 32, -1, -1},
      {"Char=\"\xE9\",1,1,10,32,-1,-1", 0xE9, 1, 1, 10, 32, -1, -1},
      {"Char = 20,1,1,10,32,-1,-1", 0x20, 1, 1, 10, 32, -1, -1},
      {"Char=100,1,2,3,4,5,6", -1, 0, 0, 0, 0, 0, 0},
      {"Char=FFFFFFFFFFFFFFFFFFFF,1,2,3,4,5,6", -1, 0, 0, 0, 0, 0, 0},
      {"Comment=\"A\",1,2,3,4,5,6", -1, 0, 0, 0, 0, 0, 0},
  };
  // A quoted byte is taken unsigned, so "\xE9" gives 0xE9; a quote between quotes is itself the
  // letter; hex 100 is 256 and the long code also passes 255, so both are dropped silently, as are
  // unknown keys.
  for (const Case& c : cases) {
    const std::vector<Entry> entries = Parse(std::string("[VELAFONT]\n") + c.line);
    if (c.code < 0) {
      EXPECT_TRUE(entries.empty()) << c.line;
      continue;
    }
    ASSERT_EQ(1u, entries.size()) << c.line;
    const Entry& e = entries[0];
    EXPECT_EQ(Entry::LETTER, e.kind) << c.line;
    EXPECT_EQ(c.code, e.code) << c.line;
    EXPECT_EQ(c.x, e.x) << c.line;
    EXPECT_EQ(c.y, e.y) << c.line;
    EXPECT_EQ(c.w, e.width) << c.line;
    EXPECT_EQ(c.h, e.height) << c.line;
    EXPECT_EQ(c.pre, e.pre) << c.line;
    EXPECT_EQ(c.post, e.post) << c.line;
  }
}

TEST(velaFontDescription, MalformedLinesAreReportedInPlace) {
  const char* malformed[] = {
      "Char=\"A\",1,2,3,4,5",           // five numbers
      "Char=\"A\"",                     // none
      "Char=\"A",                       // no closing quote
      "Char=\"",                        // nothing after the quote
      "Char\"A\",1,2,3,4,5,6",          // no '='
      "Char=,1,2,3,4,5,6",              // no code
      "Char=41,1,2,3,4,5,x",            // not a number
      "Char=41,1,2,3,4,5,99999999999",  // beyond int
      "Char=41 1,2,3,4,5,6",            // no comma
      "Bitmap",                         // no '='
      "Bitmap =   ",                    // no name
  };
  for (const char* line : malformed) {
    const std::vector<Entry> entries = Parse(std::string("[VELAFONT]\nChar=\"B\",0,0,1,1,0,0\n") + line);
    ASSERT_EQ(2u, entries.size()) << line;
    EXPECT_EQ(Entry::MALFORMED, entries[1].kind) << line;
    EXPECT_EQ(3, entries[1].line) << line;
  }
}

TEST(velaFontDescription, BitmapNameEndsAtTheFirstBlank) {
  // The name stops at its first blank, so "fonts/a b.png" keeps "fonts/a"; spaces and tabs around
  // '=' and after the name are dropped.
  const std::vector<Entry> entries = Parse("[VELAFONT]\nBitmap=fonts/a b.png\nBitmap   =\tc.png  \nBitmapX = d.png");
  ASSERT_EQ(3u, entries.size());
  EXPECT_EQ("fonts/a", entries[0].bitmap);
  EXPECT_EQ("c.png", entries[1].bitmap);
  EXPECT_EQ(Entry::MALFORMED, entries[2].kind) << "\"BitmapX\" starts like a Bitmap line but has no '='";
}

TEST(velaFontDescription, BuiltInDescriptionHasEveryCodeFrom32To255) {
  velaFontDescription description;
  ASSERT_TRUE(description.Parse(velaSystemFontDescription, velaSystemFontDescriptionSize));
  // expected counts codes in file order, so each code must follow the last by one, and 224 letters
  // end at 255 inside a 512 x 512 image.
  int expected = 32;
  for (const Entry& e : description.Entries()) {
    ASSERT_EQ(Entry::LETTER, e.kind) << "line " << e.line;
    EXPECT_EQ(expected++, e.code);
    EXPECT_EQ(32, e.height);
    EXPECT_GE(e.x, 0);
    EXPECT_LE(e.x + e.width, 512);
    EXPECT_LE(e.y + e.height, 512);
  }
  EXPECT_EQ(256, expected);
}

TEST(velaFontDescription, SurvivesMutatedInput) {
  const std::string seed =
      std::string(velaSystemFontDescription, 2000) + "\nBitmap = x.png\r\nChar=\"\"\",1,2,3,4,5,6\r";
  testsupport::ByteMutator mutator(0x5EED);
  for (int i = 0; i < 4000; ++i) {
    // The first pass parses the seed unchanged.
    const std::string input = i == 0 ? seed : mutator.Mutate(seed);
    const auto bytes = testsupport::ExactCopy(input);
    velaFontDescription description;
    description.Parse(bytes.get(), input.size());
    // Whatever the parse keeps, any letter it reports must carry a code from 0 to 255.
    for (const Entry& e : description.Entries()) {
      if (e.kind == Entry::LETTER) {
        ASSERT_TRUE(e.code >= 0 && e.code <= 255);
      }
    }
  }
}

}  // namespace
