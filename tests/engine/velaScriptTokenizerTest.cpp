/*
 * Checks the script tokenizer on its own. Read feeds a string through NextToken until TTEND and
 * pairs each token type with Text(), and the tables compare those pairs with the expected split.
 * Other tests step the tokenizer by hand to check Line(), PutBack(), the As conversions and very
 * long tokens. Each test acquires the engine interface in SetUp and releases it in TearDown.
 */
#include "engine/Resources/velaScriptTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Interface/VELA.h"

namespace {

using Tokens = std::vector<std::pair<int, std::string>>;

class velaScriptTokenizerTest : public ::testing::Test {
 protected:
  void SetUp() override { vela = velaAcquire(VELA_VERSION); }
  void TearDown() override { vela->System_Release(); }

  // Stops after 1,000 tokens, so a tokenizer that stalls fails the test instead of hanging it.
  Tokens Read(const std::string& text) {
    // The text goes in with its length rather than as a C string, so the zero byte in the last
    // table case reaches the tokenizer.
    velaScriptTokenizer tokenizer("test.res", text.data(), text.size());
    Tokens tokens;
    for (int type = tokenizer.NextToken(); type != TTEND && tokens.size() < 1000; type = tokenizer.NextToken())
      tokens.emplace_back(type, tokenizer.Text());
    return tokens;
  }

  VELA* vela = nullptr;
};

TEST_F(velaScriptTokenizerTest, TokenTable) {
  struct Case {
    std::string text;
    Tokens tokens;
  };
  // Keywords match as prefixes of a run of letters, so "Textures" gives Texture then s, and
  // "trueish" gives true then ish. Case picks the keyword: texture is a parameter and Texture a
  // resource kind. A quote left open ends at the newline, and a ';' starts a comment only after a
  // token boundary.
  const Case cases[] = {
      {"Textures", {{TTRES_TEXTURE, "Texture"}, {TTSTRING, "s"}}},
      {"12AB", {{TTSTRING, "12AB"}}},
      {"1A2B", {{TTSTRING, "1A"}, {TTSTRING, "2B"}}},
      {"-5.5 .25 3-", {{TTNUMBER, "-5.5"}, {TTNUMBER, ".25"}, {TTNUMBER, "3-"}}},
      {"\"a {b}; c\"x", {{TTSTRING, "a {b}; c"}, {TTSTRING, "x"}}},
      {"\"open\nSprite", {{TTSTRING, "open"}, {TTRES_SPRITE, "Sprite"}}},
      {"a ;comment = {\n=b", {{TTSTRING, "a"}, {TTEQUALS, "="}, {TTSTRING, "b"}}},
      {"a;b", {{TTSTRING, "a;b"}}},  // a comment needs a token boundary before it
      {"rect=1,2:{}", {{TTPAR_RECT, "rect"}, {TTEQUALS, "="}, {TTNUMBER, "1"}, {TTCOMMA, ","}, {TTNUMBER, "2"},
                       {TTSEPARATOR, ":"}, {TTOPENBLOCK, "{"}, {TTCLOSEBLOCK, "}"}}},
      {"ALPHABLEND ALPHAADD ALPHA trueish", {{TTCON_ALPHABLND, "ALPHABLEND"}, {TTCON_ALPHAADD, "ALPHAADD"},
                                             {TTCON_ALPHA, "ALPHA"}, {TTBOOL, "true"}, {TTSTRING, "ish"}}},
      {"texture Texture sprite Sprite", {{TTPAR_TEXTURE, "texture"}, {TTRES_TEXTURE, "Texture"},
                                         {TTPAR_SPRITE, "sprite"}, {TTRES_SPRITE, "Sprite"}}},
      {"\"unterminated", {{TTSTRING, "unterminated"}}},
      {"Sprite s2:s{}", {{TTRES_SPRITE, "Sprite"}, {TTSTRING, "s2"}, {TTSEPARATOR, ":"}, {TTSTRING, "s"},
                         {TTOPENBLOCK, "{"}, {TTCLOSEBLOCK, "}"}}},  // a colon ends an identifier
      {"mode = LOOP", {{TTPAR_MODE, "mode"}, {TTEQUALS, "="}, {TTCON_LOOP, "LOOP"}}},  // a keyword ends the text
      // A zero byte stays inside its identifier (read back here as a C string) instead of
      // stalling the tokenizer.
      {std::string("a\0b c", 5), {{TTSTRING, "a"}, {TTSTRING, "c"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.tokens, Read(c.text)) << c.text;
}

TEST_F(velaScriptTokenizerTest, LinesAndPutBack) {
  const std::string text = "Sprite ; note\r\n\"two words\"\n\n  name";
  velaScriptTokenizer tokenizer("test.res", text.data(), text.size());
  EXPECT_EQ(TTRES_SPRITE, tokenizer.NextToken());
  EXPECT_EQ(1, tokenizer.Line());
  EXPECT_EQ(TTSTRING, tokenizer.NextToken());
  EXPECT_EQ(2, tokenizer.Line());
  tokenizer.PutBack();
  EXPECT_EQ(TTSTRING, tokenizer.NextToken());
  EXPECT_STREQ("two words", tokenizer.Text()) << "put back rewinds to the start of a quoted string";
  EXPECT_EQ(TTSTRING, tokenizer.NextToken());
  EXPECT_STREQ("name", tokenizer.Text());
  EXPECT_EQ(4, tokenizer.Line());
  EXPECT_EQ(TTEND, tokenizer.NextToken());
  EXPECT_EQ(TTEND, tokenizer.NextToken());
}

// AsHexColor keeps the last eight hex digits in either case, so 123456789A gives 0x3456789A. AsInt
// and AsFloat read the same token 12.5 as 12 and 12.5. AsBool ignores case, so True reads as true.
TEST_F(velaScriptTokenizerTest, ValueConversions) {
  struct Case {
    const char* text;
    uint32_t color;
  };
  const Case colors[] = {{"FF00FF00", 0xFF00FF00}, {"ff00ff00", 0xFF00FF00}, {"123456789A", 0x3456789A}, {"80", 0x80},
                          {"aabbccdd", 0xAABBCCDD}};
  for (const Case& c : colors) {
    const std::string text = c.text;
    velaScriptTokenizer tokenizer("t", text.data(), text.size());
    tokenizer.NextToken();
    EXPECT_EQ(c.color, tokenizer.AsHexColor()) << c.text;
  }
  const std::string text = "12.5x True false 42";
  velaScriptTokenizer tokenizer("t", text.data(), text.size());
  tokenizer.NextToken();
  EXPECT_EQ(12, tokenizer.AsInt());
  EXPECT_FLOAT_EQ(12.5f, tokenizer.AsFloat());
  tokenizer.NextToken();  // "x"
  tokenizer.NextToken();
  EXPECT_TRUE(tokenizer.AsBool());
  tokenizer.NextToken();
  EXPECT_FALSE(tokenizer.AsBool());
}

// A 300-character name, bare or quoted, comes back as one whole token.
TEST_F(velaScriptTokenizerTest, LongTokensStayWhole) {
  const std::string name(300, 'n');
  EXPECT_EQ((Tokens{{TTSTRING, name}}), Read(name));
  EXPECT_EQ((Tokens{{TTSTRING, name}}), Read("\"" + name + "\""));
}

}  // namespace
