/*
 * Checks conversion between Unicode and the single-byte code page. A code point becomes its byte,
 * or 0 when the page has none. Whole strings convert both ways. Unmappable, cut-short or malformed
 * input becomes '?'.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

using platform::Cp1252FromCodePoint;
using platform::Cp1252FromUtf8;
using platform::Utf8FromCp1252;

TEST(CodePage, CodePointsMapToCodePageBytes) {
  const std::pair<char32_t, unsigned char> cases[] = {
      {U'A', 'A'}, {0xE9, 0xE9}, {0x20AC, 0x80}, {0x2122, 0x99}, {0x0178, 0x9F}, {0x0081, 0}, {0x4E2D, 0},
  };
  // std::hex makes a failing case report its code point in hexadecimal.
  for (const auto& [cp, byte] : cases) EXPECT_EQ(byte, Cp1252FromCodePoint(cp)) << std::hex << uint32_t(cp);
}

TEST(CodePage, Utf8RoundTripsAndUnknownOrBrokenInputBecomesQuestionMarks) {
  EXPECT_EQ("caf\xE9 \x80", Cp1252FromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_EQ("caf\xC3\xA9 \xE2\x82\xAC", Utf8FromCp1252("caf\xE9 \x80"));
  EXPECT_EQ("?x", Cp1252FromUtf8("\xE4\xB8\xAD" "x"));
  EXPECT_EQ("?", Cp1252FromUtf8("\xC3")) << "a sequence cut short";
  EXPECT_EQ("?A", Cp1252FromUtf8("\xC3" "A")) << "a continuation that is not one";
  EXPECT_EQ("?", Utf8FromCp1252("\x81")) << "undefined byte";
}

}  // namespace
