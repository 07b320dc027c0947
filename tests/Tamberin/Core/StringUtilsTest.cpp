/*
 * Tests the text helpers: value-to-text conversion, angle and hexadecimal parsing, hexadecimal
 * formatting, and two ways of splitting a string into pieces.
 */
#include "Tamberin/Core/Utils/StringUtils.h"

#include <gtest/gtest.h>

namespace {

using namespace Tamberin;
using Pieces = std::vector<std::string>;

TEST(StringUtils, ValuesToText) {
  EXPECT_EQ("abc", ToString("abc"));
  EXPECT_EQ("", ToString(static_cast<const char*>(nullptr)));
  EXPECT_EQ("-42", ToString(-42));
  // Floats keep six significant digits and drop trailing zeros, switching to exponent form for
  // large values: 1234567 gives 1.23457e+06.
  const std::pair<float, const char*> floats[] = {{0.5f, "0.5"}, {100.0f, "100"}, {1.0f / 3, "0.333333"},
                                                  {1234567.0f, "1.23457e+06"}, {0.0001f, "0.0001"}};
  for (const auto& [value, text] : floats) EXPECT_EQ(text, ToString(value));
}

TEST(StringUtils, AnglesAndHexadecimal) {
  // A trailing 'd' marks degrees: 90 × π / 180 = 1.5707963 radians.
  EXPECT_FLOAT_EQ(1.5707963f, ParseAngle("90d"));
  EXPECT_FLOAT_EQ(1.57f, ParseAngle("1.57"));
  EXPECT_FLOAT_EQ(1.0f, ParseAngle(" 1d0")) << "a 'd' that is not last: read whole as radians";
  // Without its trailing 'd', the text "d" is no number, so the result is 0.
  EXPECT_FLOAT_EQ(0.0f, ParseAngle("dd"));

  const std::pair<const char*, uint32_t> hex[] = {
      {"FF00FF00", 0xFF00FF00}, {"0xFF00FF00", 0xFF00FF00}, {"0xFF", 0xFFF}, {"ff00ff00", 0xFF00FF00},
      {"123456789", 0x23456789}, {"", 0},
  };
  for (const auto& [text, value] : hex) EXPECT_EQ(value, HexStringToInt(text)) << text;
  // 2600 is 0xA28, padded to eight upper-case digits after "0x".
  EXPECT_EQ("0x00000A28", IntToHexString(2600));
  EXPECT_EQ("0x00000000", IntToHexString(0));
  EXPECT_EQ("0xFFFFFFFF", IntToHexString(0xFFFFFFFF));
}

TEST(StringUtils, ExplodeString) {
  // Each character of ", ;" separates, and a run of separators counts as one. A leading separator
  // adds no piece, a trailing one adds one empty piece, and empty text gives one empty piece.
  const std::pair<const char*, Pieces> cases[] = {
      {"a,,b,", {"a", "b", ""}}, {",a", {"a"}}, {"", {""}}, {"a b;c", {"a", "b", "c"}}, {"abc", {"abc"}},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(pieces, ExplodeString(", ;", text)) << text;
}

TEST(StringUtils, SplitBySeparatorsKeepsSeparatorsAndPrefersTheLongest) {
  const std::vector<std::string> separators = {" ", "?", ".", "!", "..."};
  // Surrounding whitespace is dropped. "..." wins over "." and stays on the word before it, while
  // the space between words is kept as a piece of its own.
  EXPECT_EQ((Pieces{"Wait...", " ", "what?"}), SplitBySeparators("  Wait... what?\n", separators));
  EXPECT_EQ((Pieces{"Hi!", " ", "tail"}), SplitBySeparators("Hi! tail", separators));
  EXPECT_EQ(Pieces{}, SplitBySeparators("text", {}));
  // Text made only of whitespace gives no pieces, as does having no separators at all.
  EXPECT_EQ(Pieces{}, SplitBySeparators(" \t ", separators));
  EXPECT_EQ(Pieces{"a"}, SplitBySeparators("a", {"", "x"})) << "an empty separator matches nothing";
}

}  // namespace
