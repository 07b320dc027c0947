// Bitmap fonts on the real engine with the recording device: loading descriptions and their
// bitmaps, letter choice, measuring, alignment, word wrap in boxes, formatting and fuzzed files.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ByteMutator.h"
#include "DrawingFixture.h"
#include "TestData.h"
#include "engine/Drawing/velaFont.h"
#include "engine/Drawing/velaSystemFont.h"

namespace {

// A quarter turn in radians, used to rotate letters.
constexpr float kHalfPi = 1.57079632679f;

// Letters 10 pixels wide with no pre or post, side by side on a 256-wide bitmap.
constexpr char kMonoFont[] =
    "[VELAFONT]\n"
    "Bitmap = letters.bmp\n"
    "Char=\"a\",0,0,10,16,0,0\n"
    "Char=\"b\",10,0,10,16,0,0\n"
    "Char=\"c\",20,0,10,16,0,0\n"
    "Char=\"?\",30,0,10,16,0,0\n"
    "Char=\" \",40,0,10,16,0,0\n";

class velaFontTest : public DrawingFixture {
 protected:
  // Parent folders are created first so nested names such as fonts/img/letters.bmp can be written;
  // binary mode keeps \r bytes as given.
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(TempPath(name)).parent_path());
    std::ofstream(TempPath(name), std::ios::binary) << bytes;
  }
  // A description in the temporary folder with a bitmap beside it.
  std::string WriteFont(const std::string& name, const std::string& description,
                        const std::string& bitmap = "letters.bmp") {
    // The bitmap is written before the description so it exists when the font loads; its 256-pixel
    // width is what LetterAt divides texture x by.
    WriteFile(bitmap, WhiteBmp(256, 64));
    WriteFile(name, description);
    return TempPath(name);
  }

  // The letter a mono-font quad shows, from where it sits on the bitmap.
  static char LetterAt(const velaQuadVertex& topLeft) {
    static const char kLetters[] = "abc? ";
    // Texture x times 256 is the pixel column and each mono letter is 10 wide, so tx 0.1171875
    // gives column 30, cell 3, '?'; anything outside the five cells reads as '#'.
    const int cell = int(std::lround(topLeft.tx * 256)) / 10;
    return cell >= 0 && cell < 5 ? kLetters[cell] : '#';
  }
  // The drawn text, a line per distinct y.
  static std::vector<std::string> Lines(const std::vector<velaQuadVertex>& v) {
    std::map<float, std::string> byY;
    // Each four vertices form one letter quad starting at its top-left; the map sorts by y so
    // lines come out top to bottom, and a trailing partial quad is skipped by the i + 3 bound.
    for (size_t i = 0; i + 3 < v.size(); i += 4) byY[v[i].y] += LetterAt(v[i]);
    std::vector<std::string> lines;
    for (const auto& line : byY) lines.push_back(line.second);
    return lines;
  }
};

TEST_F(velaFontTest, GeneratedFixtureLoadsEveryLetter) {
  std::string data;
  ASSERT_TRUE(testsupport::TestDataFolder(&data));
  const std::string path = data + "/fonts/sans16.fnt";
  velaFont font(path.c_str());
  EXPECT_EQ(16.0f, font.GetHeight());
  std::string all;
  // Codes 32 to 255 are 224 letters, four vertices each.
  for (int code = 32; code <= 255; ++code) all += char(code);
  const std::vector<velaQuadVertex> v = Drawn([&] { font.DrawText(0, 0, VELATEXT_LEFT, all.c_str()); });
  EXPECT_EQ(224u * 4, v.size());
  EXPECT_NE(0u, LastDraw().texture[0]) << "the bitmap beside the description was loaded";
  // Letters differ in width, so the font is proportional.
  EXPECT_GT(font.MeasureText("W", true), font.MeasureText("i", true));
}

TEST_F(velaFontTest, DescriptionRulesAsTheFontSeesThem) {
  // A code given twice keeps the later letter, whichever way it is written; codes above 255
  // and malformed lines are skipped; a missing letter draws as '?'.
  velaFont font(WriteFont("rules.fnt", std::string(kMonoFont) + "Char=\"A\",0,0,10,20,0,0\n"
                                                                "Char=41,0,0,30,16,0,0\n"
                                                                "Char=141,0,0,50,16,0,0\n"
                                                                "Char=\"B\",1,2\n")
                    .c_str());
  // The numeric code 41 is read as hexadecimal 0x41, 'A', so it replaces the quoted "A" and its
  // width 30 is measured; 141 is 0x141 = 321, above 255, and is skipped.
  EXPECT_EQ(30.0f, font.MeasureText("A", false));
  // The 20-high quoted "A" was replaced, yet its height still counts.
  EXPECT_EQ(20.0f, font.GetHeight()) << "the tallest letter read, even a replaced one";
  // "B" has only three numbers, so it is never added and falls back to '?', 10 wide.
  EXPECT_EQ(10.0f, font.MeasureText("B", false)) << "drawn as '?'";
  // 0xE9 is not in the font, so it measures as '?'.
  EXPECT_EQ(10.0f, font.MeasureText("\xE9", false));
  const std::vector<velaQuadVertex> v = Drawn([&] { font.DrawText(0, 0, VELATEXT_LEFT, "\xE9"); });
  ASSERT_EQ(4u, v.size());
  EXPECT_EQ('?', LetterAt(v[0]));
  // Lines counted from 1: header, Bitmap, the five mono letters (3 to 7), then the quoted A, 41
  // and 141 on 8 to 10, so the short "B" line is 11.
  EXPECT_TRUE(Logged("rules.fnt: line 11 is malformed"));
}

TEST_F(velaFontTest, BadDescriptionsLeaveFontsThatDrawLittleOrNothing) {
  // The trailing space after the header makes it unrecognised.
  velaFont header(WriteFont("header.fnt", "[VELAFONT] \nChar=\"a\",0,0,10,16,0,0\n").c_str());
  EXPECT_TRUE(Logged("header.fnt has incorrect format."));
  // Neither 'a' nor the '?' fallback exists, so nothing is drawn at all.
  EXPECT_TRUE(Drawn([&] { header.DrawText(0, 0, 0, "a?"); }).empty());
  EXPECT_EQ(0.0f, header.MeasureText("a", true));

  // This file is never written.
  velaFont missing(TempPath("missing.fnt").c_str());
  EXPECT_TRUE(Drawn([&] { missing.DrawFormat(0, 0, 0, "%s", "abc"); }).empty());
  EXPECT_TRUE(Logged("Can't load resource"));

  // Letters read before a bitmap that cannot be loaded stay; reading stops there.
  velaFont noBitmap(
      WriteFont("nobitmap.fnt", "[VELAFONT]\nChar=\"a\",0,0,10,16,0,0\nBitmap = none.png\nChar=\"b\",0,0,10,16,0,0\n")
          .c_str());
  EXPECT_TRUE(Logged("nobitmap.fnt: can't load its bitmap none.png"));
  // 'a' was read before the Bitmap line failed, so it keeps its width of 10.
  EXPECT_EQ(10.0f, noBitmap.MeasureText("a", false));
  EXPECT_EQ(0.0f, noBitmap.MeasureText("b", false)) << "neither 'b' nor '?'";
}

TEST_F(velaFontTest, BitmapIsTakenFromTheDescriptionsFolder) {
  // The Bitmap path in the description is relative to the description's own folder, not the
  // working folder.
  WriteFile("fonts/img/letters.bmp", WhiteBmp(256, 64));
  WriteFile("fonts/sub.fnt", "[VELAFONT]\nBitmap = img/letters.bmp\nChar=\"a\",0,0,10,16,0,0\n");
  // The description is opened once with a forward slash and once with a backslash; both must find
  // the bitmap.
  for (const char* name : {"fonts/sub.fnt", "fonts\\sub.fnt"}) {
    velaFont font(name);
    Drawn([&] { font.DrawText(0, 0, 0, "a"); });
    ASSERT_FALSE(graphics->draws.empty()) << name;
    EXPECT_NE(0u, LastDraw().texture[0]) << name;
  }
}

TEST_F(velaFontTest, MeasuresAndPlacesLettersForEachAlignment) {
  // Advance per letter before scaling: A is pre 1 + width 10 + post 2 = 13, B is 0 + 20 - 1 = 19.
  velaFont font(WriteFont("pre.fnt",
                          "[VELAFONT]\nBitmap = letters.bmp\n"
                          "Char=\"A\",0,0,10,16,1,2\nChar=\"B\",10,0,20,16,0,-1\n")
                    .c_str());
  // Scale multiplies widths and heights; proportion multiplies widths only, so horizontal
  // distances grow x3 and vertical ones x2.
  font.SetScale(2.0f);
  font.SetProportion(1.5f);
  // Per letter (tracking + pre + width + post) x scale x proportion: (13 + 19) x 3.
  EXPECT_EQ(96.0f, font.MeasureText("AB", false));
  // The first line "A" alone: 13 x 3 = 39.
  EXPECT_EQ(39.0f, font.MeasureText("A\nAB", false)) << "the first line only";
  // \r\n ends a line like \n, and the widest line "AB" gives 96.
  EXPECT_EQ(96.0f, font.MeasureText("A\r\nAB", true)) << "the widest line";

  struct Case {
    int align;
    float firstX, secondX;
  } cases[] = {{VELATEXT_LEFT, 103, 139}, {VELATEXT_RIGHT, 7, 43}, {VELATEXT_CENTER, 55, 91}};
  for (const Case& c : cases) {
    const std::vector<velaQuadVertex> v = Drawn([&] { font.DrawText(100, 50, c.align, "AB"); });
    ASSERT_EQ(8u, v.size());
    EXPECT_EQ(c.firstX, v[0].x) << c.align;
    EXPECT_EQ(c.secondX, v[4].x) << c.align;
    EXPECT_EQ(50.0f, v[0].y);
    // Width 10 x 2 x 1.5 = 30; height 16 x 2 = 32.
    EXPECT_EQ(30.0f, v[2].x - v[0].x) << "width x scale x proportion";
    EXPECT_EQ(32.0f, v[2].y - v[0].y) << "height x scale";
  }

  // Each line is aligned on its own; a line feed moves down trunc(height x scale x spacing).
  font.SetSpacing(1.5f);
  std::vector<velaQuadVertex> v = Drawn([&] { font.DrawText(100, 50, VELATEXT_CENTER, "AB\nA"); });
  ASSERT_EQ(12u, v.size());
  // 50 + trunc(16 x 2 x 1.5) = 50 + 48 = 98.
  EXPECT_EQ(98.0f, v[8].y);
  EXPECT_EQ(84.0f, v[8].x) << "100 - trunc(39 / 2) + pre";

  font.SetTracking(1.0f);
  // Tracking is added per letter and scaled too: 96 + 2 x 1 x 3 = 102.
  EXPECT_EQ(102.0f, font.MeasureText("AB", false));
  v = Drawn([&] { font.DrawText(100, 50, VELATEXT_LEFT, "AB"); });
  // The second letter starts at 100 + (1 + 13) x 3 = 142.
  EXPECT_EQ(142.0f, v[4].x);
}

TEST_F(velaFontTest, WordWrapInABox) {
  velaFont font(WriteFont("mono.fnt", kMonoFont).c_str());
  // Every mono letter and space is 10 wide, so a line of n characters is 10n: "aa bb" is exactly
  // 50, "aa bb cc" 80 exceeds 55; a word wider than the box stays whole on its own line; of two
  // spaces at a break one stays at the line's end.
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"aa bb", 100, {"aa bb"}},
      {"aa bb", 50, {"aa bb"}},  // exactly as wide as the box
      {"aa bb cc", 55, {"aa bb", "cc"}},
      {"aa bb cc", 35, {"aa", "bb", "cc"}},
      {"aaaaaaa", 35, {"aaaaaaa"}},
      {"aaaaaaa bb", 35, {"aaaaaaa", "bb"}},
      {"bb aaaaaaa cc", 35, {"bb", "aaaaaaa", "cc"}},
      {"aa\nbb", 100, {"aa", "bb"}},
      {"aaaaaaa\nbb", 35, {"aaaaaaa", "bb"}},
      {"aa  bb", 35, {"aa ", "bb"}},
      {"", 35, {}},
  };
  for (const Case& c : cases) {
    // The box is 100 high and top-aligned, so every case is drawn from y = 0 down.
    std::vector<velaQuadVertex> v = Drawn([&] { font.DrawTextInBox(0, 0, c.width, 100, VELATEXT_TOP, c.text); });
    EXPECT_EQ(c.lines, Lines(v)) << c.text;
    // Bottom alignment shows the line count the wrap arrived at.
    v = Drawn([&] { font.DrawTextInBox(0, 0, c.width, 100, VELATEXT_BOTTOM, c.text); });
    if (!v.empty()) {
      EXPECT_EQ(100.0f - 16.0f * c.lines.size(), v[0].y) << c.text;
    }
  }
}

TEST_F(velaFontTest, BoxAlignment) {
  velaFont font(WriteFont("mono.fnt", kMonoFont).c_str());
  struct Case {
    int align;
    float x, y;
  } cases[] = {
      {VELATEXT_LEFT | VELATEXT_TOP, 10, 20},
      {VELATEXT_RIGHT | VELATEXT_BOTTOM, 60, 84},
      {VELATEXT_CENTER | VELATEXT_MIDDLE, 35, 52},
  };
  for (const Case& c : cases) {
    // The text "aa bb" is 50 wide and 16 high in a 100 by 80 box at (10, 20): right is 10 + 100 -
    // 50 = 60, bottom 20 + 80 - 16 = 84, center 10 + 25 = 35, middle 20 + 32 = 52.
    const std::vector<velaQuadVertex> v = Drawn([&] { font.DrawFormatInBox(10, 20, 100, 80, c.align, "%s", "aa bb"); });
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(c.x, v[0].x) << c.align;
    EXPECT_EQ(c.y, v[0].y) << c.align;
  }
  font.SetSpacing(2.0f);
  // A 30-wide box wraps "aa bb" into two lines, and with spacing 2 the first starts at 20 + 80 - 2
  // x 16 x 2 = 36.
  const std::vector<velaQuadVertex> v =
      Drawn([&] { font.DrawTextInBox(10, 20, 30, 80, VELATEXT_LEFT | VELATEXT_BOTTOM, "aa bb"); });
  EXPECT_EQ(36.0f, v[0].y) << "80 - spacing x height x 2 lines";
}

TEST_F(velaFontTest, FormattingIsCutAt1023Characters) {
  velaFont font(WriteFont("mono.fnt", kMonoFont).c_str());
  const std::string longText(2000, 'a');
  // The formatted string is cut at 1023 characters; a 1e9-wide box keeps everything on one line,
  // and the unformatted box draw keeps all 2000.
  EXPECT_EQ(1023u * 4, Drawn([&] { font.DrawFormat(0, 0, 0, "%s", longText.c_str()); }).size());
  EXPECT_EQ(1023u * 4, Drawn([&] { font.DrawFormatInBox(0, 0, 1e9f, 100, 0, "%s", longText.c_str()); }).size());
  EXPECT_EQ(2000u * 4, Drawn([&] { font.DrawTextInBox(0, 0, 1e9f, 100, 0, longText.c_str()); }).size());
  // "%c%d" makes "b7"; '7' is not in the font, so the second quad is '?'.
  const std::vector<velaQuadVertex> v = Drawn([&] { font.DrawFormat(0, 0, 0, "%c%d", 'b', 7); });
  ASSERT_EQ(8u, v.size());
  EXPECT_EQ('b', LetterAt(v[0]));
  EXPECT_EQ('?', LetterAt(v[4]));
}

TEST_F(velaFontTest, LetterPropertiesApplyToEveryLetter) {
  velaFont font(WriteFont("mono.fnt", kMonoFont).c_str());
  // The colour, depth and blend set here are expected on every corner of every letter.
  font.SetTextColor(0x80112233);
  font.SetDepth(0.25f);
  font.SetLetterBlend(BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE);
  std::vector<velaQuadVertex> v = Drawn([&] { font.DrawText(0, 0, 0, "ab?"); });
  ASSERT_EQ(12u, v.size());
  for (const velaQuadVertex& corner : v) {
    EXPECT_EQ(0x80112233u, corner.col);
    EXPECT_EQ(0.25f, corner.z);
  }
  // BLEND_ZWRITE reaches the recorded draw as depth writing.
  EXPECT_TRUE(LastDraw().depthWrite);
  EXPECT_EQ(0x80112233u, font.GetTextColor());

  // Turned letters keep their places along the line and turn about their own top-left corner.
  font.SetRotation(kHalfPi);
  v = Drawn([&] { font.DrawText(0, 0, 0, "ab"); });
  EXPECT_NEAR(10.0f, v[4].x, 1e-4f);
  EXPECT_NEAR(-16.0f, v[3].x, 1e-4f);
}

TEST_F(velaFontTest, BuiltInFontOwnsItsTexture) {
  // The built-in font's image is loaded as a plain texture and handed to the font.
  const velaTexture texture = vela->Texture_FromFile(reinterpret_cast<const char*>(velaSystemFontImage),
                                                     uint32_t(velaSystemFontImageSize), false);
  ASSERT_NE(0u, texture) << vela->System_GetLastError();
  EXPECT_EQ(512, vela->Texture_Width(texture, true));
  {
    velaFont font(texture);
    EXPECT_EQ(32.0f, font.GetHeight());
    std::string all;
    for (int code = 32; code <= 255; ++code) all += char(code);
    EXPECT_EQ(224u * 4, Drawn([&] { font.DrawText(0, 0, 0, all.c_str()); }).size());
  }
  // Texture_Width reporting 0 once the font is out of scope shows the texture went with it.
  EXPECT_EQ(0, vela->Texture_Width(texture, false)) << "deleted with the font";
}

TEST_F(velaFontTest, SurvivesFuzzedDescriptions) {
  WriteFile("letters.bmp", WhiteBmp(256, 64));
  // The seed adds a negative width and offsets, \r\n and lone \r line ends and a quote inside
  // quotes, for the mutator to build on.
  const std::string seed = std::string(kMonoFont) + "Char=41,5,5,-3,99,-7,8\r\nChar=\"\"\",1,1,1,1,1,1\r";
  std::string text;
  for (int code = 1; code < 256; ++code) text += char(code);
  text += " aa bbbbbbbbbbbbb c \n\n a";
  // A fixed mutator seed makes each run see the same 400 files.
  testsupport::ByteMutator mutator(0xF0A7);
  for (int i = 0; i < 400; ++i) {
    WriteFile("fuzz.fnt", mutator.Mutate(seed));
    velaFont font(TempPath("fuzz.fnt").c_str());
    font.MeasureText(text.c_str(), true);
    ASSERT_TRUE(vela->Gfx_BeginScene(0));
    // Box widths 0 to 49 include zero-wide boxes narrower than any letter.
    font.DrawTextInBox(0, 0, float(i % 50), 100, VELATEXT_CENTER | VELATEXT_MIDDLE, text.c_str());
    font.DrawText(0, 0, VELATEXT_RIGHT, text.c_str());
    vela->Gfx_FinishScene();
    // The recording is cleared each round so draws do not pile up over 400 fonts; passing means no
    // crash.
    graphics->ClearRecord();
  }
}

}  // namespace
