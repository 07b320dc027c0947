// The credits: how the offset moves and wraps, the layout and colours drawn through a recording
// pen, the shared font left as it was, the clip (also far outside the int range), and missing
// resources.
#include "src/Screens/CCreditsEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>

#include "../../Tamberin/Core/TextureFiles.h"
#include "EngineLogs.h"
#include "ScreensFixture.h"
#include "Tamberin/Core/Resources/CResourceManager.h"
#include "engine/Drawing/velaFont.h"
#include "src/Screens/CResourceCreditsPen.h"

namespace {

using Lines = std::vector<std::string>;
using Tamberin::CCreditsEntity;

// Writes down every call, with numbers as the nearest integers (colours in hexadecimal).
class RecordingPen : public Tamberin::CCreditsPen {
 public:
  // record_ is borrowed: the pen writes into the fixture's vector, which has to outlive any entity
  // holding the pen.
  explicit RecordingPen(Lines* record) : record_(record) {}
  // Always reporting a font keeps the credits on their drawing path with this pen; the no-font
  // path is covered with the resource pen further down.
  bool HasFont() const override { return true; }
  float GetScale() const override { return scale_; }
  // Scale and colour are stored so that Get returns the last value set; the starting 1.5 and
  // 0x12345678 are what the credits must hand back at the end of a frame.
  void SetScale(float scale) override {
    scale_ = scale;
    record_->push_back("scale " + std::to_string(scale));
  }
  uint32_t GetColor() const override { return color_; }
  void SetColor(uint32_t color) override {
    color_ = color;
    record_->push_back("color " + Hex(color));
  }
  void DrawText(float x, float y, const std::string& text) override {
    record_->push_back("text " + Number(x) + " " + Number(y) + " " + text);
  }
  void DrawSprite(const std::string& name, float x, float y, float scale, uint32_t color) override {
    record_->push_back("sprite " + name + " " + Number(x) + " " + Number(y) + " " + std::to_string(scale) + " " +
                       Hex(color));
  }

  static std::string Hex(uint32_t value) {
    char text[16];
    // Eight upper-case hex digits padded with zeros, so an alpha of 0x4C over white reads
    // 4CFFFFFF.
    std::snprintf(text, sizeof text, "%08X", unsigned(value));
    return text;
  }
  // Rounded to the nearest integer, with halves going away from zero: 281.6 gives 282 and -85.5
  // gives -86.
  static std::string Number(float value) { return std::to_string(int(std::lround(value))); }

 private:
  Lines* record_;
  float scale_ = 1.5f;
  uint32_t color_ = 0x12345678;
};

class CCreditsEntityTest : public testsupport::ScreensFixture {
 protected:
  // At (x, 384), standing still at the offset, drawn through a recording pen.
  CCreditsEntity* Recorded(float x, float offset, float opacity = 1.0f) {
    // The clip is the whole 1024 x 768 surface, the bound is -4200 and the start is the given
    // offset; speed 0 then keeps the offset where it is.
    CCreditsEntity* credits = Tamberin::CreateCreditsEntity(nullptr, x, 384, 1, 0, 0, 1024, 768, -4200, offset);
    credits->SetScrollingSpeed(0);
    credits->SetOpacity(opacity);
    credits->SetPen(std::make_unique<RecordingPen>(&record));
    // Whatever the first frame drew is cleared, so the record holds only the second frame's calls.
    Frame();
    record.clear();
    Frame();
    return credits;
  }
  // The recorded lines that start with the prefix.
  Lines Starting(const std::string& prefix) const {
    Lines lines;
    for (const std::string& line : record)
      if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
    return lines;
  }

  Lines record;
};

TEST_F(CCreditsEntityTest, TheOffsetMovesByTheSpeedAndWrapsOnlyWhenItFallsBelowTheBound) {
  struct Case {
    float speed, bound, start;
    std::vector<float> dts, offsets;
    const char* what;
  };
  // Each case gives speed, bound, start, frame times and the offset after each one. In the third
  // case the offset goes 10, -30, -70, and -110 falls below -100 and wraps to 10. In the fourth,
  // 2.5 s at -40 lands exactly on -100 and stays, then -120 wraps to 0.
  const Case cases[] = {
      {0, -100, 0, {1, 1, 1}, {0, 0, 0}, "speed 0 stands still"},
      {40, -100, 0, {1, 100}, {40, 4040}, "a positive speed never wraps"},
      {-40, -100, 10, {1, 1, 1}, {-30, -70, 10}, "below the bound: back to the start"},
      {-40, -100, 0, {2.5f, 0.5f}, {-100, 0}, "at the bound: kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built directly rather than through the factory, so Update is called by hand with each dt.
    CCreditsEntity credits("c", 0, 0, 1024, 768, c.bound, c.start, c.speed);
    EXPECT_EQ(c.start, credits.GetOffset());
    std::vector<float> offsets;
    for (float dt : c.dts) {
      credits.Update(dt);
      offsets.push_back(credits.GetOffset());
    }
    EXPECT_EQ(c.offsets, offsets);
  }
}

TEST_F(CCreditsEntityTest, TheColumnStartsFromTheScreenXAndTheLogosFollowTheScreenY) {
  CCreditsEntity* credits = Recorded(512, -50);
  // The main logo is at Y - 400 + offset + 120 = 384 - 400 - 50 + 120 = 54, and the mini logo is
  // 140 above it at -86.
  EXPECT_EQ((Lines{"sprite WendmarkLogoMini 512 -86 0.800000 FFFFFFFF", "sprite GameLogoCredits 512 54 1.000000 FFFFFFFF"}),
            Starting("sprite "));
  const Lines texts = Starting("text ");
  ASSERT_EQ(15u + 57u + 2u, texts.size()) << "15 headings, 57 name lines, copyright and end";
  // X - 300 + offset + 120, then 15 + 35 per name for three producers, 90 after the section.
  EXPECT_EQ((Lines{"text 512 282 Producers", "text 512 332 Team member 1", "text 512 367 Team member 2",
                   "text 512 402 Team member 3", "text 512 492 $ NO STRING $PROJECTS_MANAGER"}),
            Lines(texts.begin(), texts.begin() + 5));
  // The first heading is at 512 - 300 - 50 + 120 = 282. Each of the 15 sections then adds 15, 35
  // per name and 90; the counts add up to the 57 name lines.
  int sectionsEnd = 282;
  for (int names : {3, 1, 2, 1, 1, 1, 10, 3, 1, 1, 20, 2, 1, 1, 9}) sectionsEnd += 15 + 35 * names + 90;
  EXPECT_EQ("text 512 " + std::to_string(sectionsEnd) + " Copyright", texts[texts.size() - 2]);
  EXPECT_EQ("text 512 " + std::to_string(sectionsEnd + 105) + " The End", texts.back());

  // The first entity is destroyed and the manager updated before clearing, so only the new entity
  // draws into the record.
  credits->Destroy();
  Manager().Update(0);
  record.clear();
  Recorded(600, -50);
  // 600 - 300 - 50 + 120 = 370, so the column moves down by exactly the change in X.
  EXPECT_EQ("text 600 370 Producers", Starting("text ")[0]) << "88 pixels to the right: 88 lower";
}

TEST_F(CCreditsEntityTest, ColoursCarryTheOpacityAndTheFontGetsItsScaleAndColourBack) {
  // Offset 0 puts the first heading at 512 - 300 + 120 = 332 and the main logo at 384 - 400 + 120
  // = 104.
  Recorded(512, 0, 0.3f);
  // Headings 0.3 x 255 = 76.5, names 0.3 x 230 = 69, both truncated.
  EXPECT_EQ((Lines{"scale 1.000000", "sprite WendmarkLogoMini 512 -36 0.800000 4CFFFFFF",
                   "sprite GameLogoCredits 512 104 1.000000 4CFFFFFF", "color 4CFFFFFF", "text 512 332 Producers",
                   "color 45FFFFFF", "text 512 382 Team member 1"}),
            Lines(record.begin(), record.begin() + 7));
  const Lines closing(record.end() - 10, record.end());
  EXPECT_EQ((Lines{"scale 0.750000", "color 4CFFFFFF", "text 512 3902 Copyright", "color 45FFFFFF", "scale 1.000000",
                   "color 4CFFFFFF", "text 512 4007 The End", "color 45FFFFFF", "color 12345678", "scale 1.500000"}),
            closing)
      << "the copyright smaller, then the colour and scale the font had";
}

TEST_F(CCreditsEntityTest, AnOpacityThatIsNotANumberDrawsTransparent) {
  // A NaN opacity yields alpha 00 in the first two colours set, so heading and name lines are
  // drawn fully transparent.
  Recorded(512, 0, std::numeric_limits<float>::quiet_NaN());
  const Lines colours = Starting("color ");
  ASSERT_LE(2u, colours.size());
  EXPECT_EQ((Lines{"color 00FFFFFF", "color 00FFFFFF"}), Lines(colours.begin(), colours.begin() + 2));
}

TEST_F(CCreditsEntityTest, TheScreenScaleIsTheLargerOfItsTwoScales) {
  CCreditsEntity* credits = Recorded(512, 0);
  credits->SetScaleX(2);
  credits->SetScaleY(3);
  record.clear();
  Frame();
  EXPECT_EQ("scale 3.000000", record.front());
  EXPECT_EQ(1u, std::count(record.begin(), record.end(), "scale 2.250000")) << "the copyright line at 0.75 x S";
}

TEST_F(CCreditsEntityTest, TheRealFontIsLeftAsItWasAndNoTextLeavesTheClip) {
  // The font cache outlives the test, so the font goes by this test's own path.
  const std::string fontName = folder / "data/Font/Birch_Std_40.fnt";
  velaFont* font = Tamberin::CResourceManager::GetInstance().GetFont(fontName, false).Get();
  ASSERT_NE(nullptr, font);
  // The scale and colour put on the cached font beforehand must read the same after two frames
  // drawn through the resource pen.
  font->SetScale(1.25f);
  font->SetTextColor(0x80102030);
  // The clip is 400 x 100 at 300, 300, and the scan below counts lit pixels on each side of it.
  CCreditsEntity* credits = Tamberin::CreateCreditsEntity(nullptr, 512, 384, 1, 300, 300, 400, 100, -4200, 0);
  credits->SetScrollingSpeed(0);
  credits->SetPen(std::make_unique<Tamberin::CResourceCreditsPen>(fontName, engine->GetResourceCatalog()));
  Frame();
  Frame();
  EXPECT_EQ(1.25f, font->GetScale());
  EXPECT_EQ(0x80102030u, font->GetTextColor());

  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Only the colour channels count: a pixel with any of them set is lit, whatever its alpha.
      if ((Pixel(x, y) & 0xFFFFFF) == 0) continue;
      (x >= 300 && x < 700 && y >= 300 && y < 400 ? inside : outside)++;
    }
  EXPECT_GT(inside, 50) << "text inside the clip";
  EXPECT_EQ(0, outside);
}

TEST_F(CCreditsEntityTest, ClipValuesFarOutsideTheIntRangeCutTheDrawingWithoutOverflow) {
  const std::string fontName = folder / "data/Font/Birch_Std_40.fnt";
  struct Case {
    float x, y, width, height;
    bool drawn;
    const char* what;
  };
  // Each case is a clip rectangle given in floats, some past the int range, with whether more than
  // 50 pixels should light up.
  const Case cases[] = {
      {-2e9f, 0, -1e9f, 768, false, "a negative width from far left"},
      {-2e9f, -2e9f, 4e9f, 4e9f, true, "far around the surface"},
      {1e10f, 0, 100, 768, false, "beyond the int range to the right"},
      {-1e10f, -1e10f, 1e10f, 1e10f, false, "beyond the int range to the left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCreditsEntity* credits =
        Tamberin::CreateCreditsEntity(nullptr, 512, 384, 1, c.x, c.y, c.width, c.height, -4200, 0);
    credits->SetScrollingSpeed(0);
    credits->SetPen(std::make_unique<Tamberin::CResourceCreditsPen>(fontName, engine->GetResourceCatalog()));
    Frame();
    Frame();
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) lit += (Pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_EQ(c.drawn, lit > 50) << lit << " pixels lit";
    // Destroying the entity with a frame before the next case means each scan sees only one
    // entity's drawing.
    credits->Destroy();
    Frame();
  }
}

TEST_F(CCreditsEntityTest, WithoutItsFontTheCreditsDrawNothingAndSayWhyAndMissingLogosAreSkipped) {
  // The resource script defines only GameLogoCredits, as a red 8 x 8 sprite with its hotspot at
  // the centre, so WendmarkLogoMini cannot be found.
  testsupport::WriteImage(folder / "red.png", 8, 8, 0xFFFF0000);
  std::ofstream(folder / kResourceScript) << "Sprite GameLogoCredits { texture = \"red.png\" rect = 0, 0, 8, 8 "
                                             "hotspot = 4, 4 }\n";
  engine->GetResourceCatalog()->ReplaceScript(kResourceScript);
  // The logo stands at Y - 400 + offset + 120: 384 with an offset of 280; the text starts lower.
  auto credits = [this](const std::string& fontName) {
    CCreditsEntity* made = Tamberin::CreateCreditsEntity(nullptr, 512, 384, 1, 0, 0, 1024, 768, -4200, 280);
    made->SetScrollingSpeed(0);
    made->SetPen(std::make_unique<Tamberin::CResourceCreditsPen>(fontName, engine->GetResourceCatalog()));
    Frame();
    Frame();
    return made;
  };
  const auto errors = [this] { return testsupport::HtmlLogTexts(folder / "Log.html", "Error"); };
  // With the real font, red at the main logo's centre shows that the logo was drawn, and the
  // missing mini logo adds nothing to the error log.
  credits(folder / "data/Font/Birch_Std_40.fnt")->Destroy();
  EXPECT_EQ(0xFFFF0000u, Pixel(512, 384)) << "the mini logo is missing and skipped";
  EXPECT_EQ(Lines{}, errors()) << "a missing logo is no error";
  Frame();
  // With a font file that does not exist nothing is drawn at all, and after one more frame the log
  // holds a single error, with the quotes HTML-escaped.
  credits(folder / "data/Font/none.fnt");
  EXPECT_EQ(0u, Pixel(512, 384) & 0xFFFFFF) << "nothing at all without the font";
  Frame();
  EXPECT_EQ(Lines{"CreditsEntity: Specified wrong font file name &quot;" + folder / "data/Font/none.fnt" +
                  "&quot; \nfileExists: false\n"},
            errors())
      << "said once, not every frame";
}

}  // namespace
