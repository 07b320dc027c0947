// Text entities drawn headless and probed on screen, their shared font left as it was, the
// measuring and paging of texts, and a script driving two of them with the mouse.
#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "SceneHarness.h"
#include "TestData.h"
#include "Tamberin/Core/Resources/CResourceManager.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "Tamberin/Core/Utils/StringUtils.h"
#include "engine/Drawing/velaFont.h"
#include "gui/CTextEntity.h"

namespace {

using OrrinFramework::CTextEntity;
using Lines = std::vector<std::string>;

struct SBounds {
  // The bounds start beyond any pixel, so the first lit pixel sets all four; right stays -1 while
  // nothing is lit.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int maxGreen = 0;
  bool Empty() const { return right < 0; }
};

class CTextEntityTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    // The font files are copied into this test's own folder.
    std::string data;
    ASSERT_TRUE(testsupport::TestDataFolder(&data));
    for (const char* file : {"sans16.fnt", "sans16.png"})
      std::filesystem::copy_file(data + "/fonts/" + file, folder / file);
    // The resource manager keeps fonts for good, by name: a path of this test's own.
    fontName = folder / "sans16.fnt";
    font = Tamberin::CResourceManager::GetInstance().GetFont(fontName, false).Get();
    ASSERT_NE(nullptr, font);
    // Green, so that Lit, which reads the green channel by default, finds the text.
    font->SetTextColor(0xFF00FF00);
    // The long-bracket literal lets the path reach the script without escaping.
    RunLua("FONT = [[" + fontName + "]]");
  }

  CTextEntity* Text(const std::string& text, float x, float y) {
    // Made without localisation, so the text is drawn exactly as given.
    CTextEntity* entity = OrrinFramework::CreateTextEntityWOLocalization(fontName, text);
    entity->SetColorValue(0xFF00FF00);
    entity->SetXY(x, y);
    return entity;
  }
  // The pixels of a region of the last frame lit in one channel (green by default).
  SBounds Lit(int x0, int y0, int x1, int y1, int shift = 8) {
    SBounds b;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // Shift 8 picks the green byte of a 0xAARRGGBB pixel and 16 the red one; values under 40
        // are skipped so faint edge pixels do not widen the inclusive bounds.
        const int green = int((Pixel(x, y) >> shift) & 0xFF);
        if (green < 40) continue;
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
        b.maxGreen = std::max(b.maxGreen, green);
      }
    return b;
  }

  std::string fontName;
  velaFont* font = nullptr;
};

TEST_F(CTextEntityTest, MiddleAlignmentCentresTheWholeBlock) {
  // Three lines at one point, so the move of the block's top shows how far the alignment shifts
  // the whole block.
  CTextEntity* text = Text("H\nH\nH", 512, 400);
  Frame();
  const int topCentre = Lit(400, 200, 624, 600).top;
  text->SetTextAlignment(10);
  Frame();
  const int topMiddle = Lit(400, 200, 624, 600).top;
  // Half a line up for the first line alone, one and a half for the three-line block.
  EXPECT_NEAR(font->GetHeight(), topCentre - topMiddle, 1.0);
}

TEST_F(CTextEntityTest, BoxModeNeedsBothSizesAndDrawsUnrotated) {
  CTextEntity* text = Text("HHHHHHHHHH", 512, 384);
  text->SetTextAlignment(0);
  // A quarter turn, so in point mode the run of letters becomes vertical.
  text->SetAngle(float(M_PI / 2));
  // With one size negative the entity stays in point mode.
  text->SetBorderSize(400, -1);
  EXPECT_NE(400.0f, text->GetWidth()) << "point mode measures the text";
  Frame();
  const SBounds point = Lit(0, 0, 1024, 768);
  EXPECT_GT(point.bottom - point.top, point.right - point.left) << "turned on its side";

  // With both sizes set the entity is in box mode, and its width is the box's.
  text->SetBorderSize(400, 200);
  EXPECT_EQ(400.0f, text->GetWidth());
  Frame();
  const SBounds box = Lit(0, 0, 1024, 768);
  EXPECT_LT(box.bottom - box.top, box.right - box.left) << "the box is drawn unrotated";
}

// A thin bar drawn the way sprites are turned.
class Bar : public OrrinFramework::CEntity {
 public:
  void Render() override {
    velaSprite sprite(0, 0, 0, 100, 4);
    sprite.SetVertexColor(0xFF00FF00);
    // Drawn at the entity's screen position and angle with scale 1, the way sprites are turned.
    sprite.DrawTransformed(GetScrX(), GetScrY(), GetScrAngle(), 1, 1);
  }
};

TEST_F(CTextEntityTest, PointModeTurnsLikeASprite) {
  CTextEntity* text = Text("HHHHHHHH", 300, 384);
  text->SetTextAlignment(0);
  text->SetAngle(0.6f);
  Frame();
  const SBounds turnedText = Lit(0, 0, 1024, 768);
  // The text is destroyed before the bar's frame, so the second scan sees only the bar.
  text->Destroy();
  auto* bar = new Bar();
  bar->SetXY(300, 384);
  bar->SetAngle(0.6f);
  Manager().Add(bar);
  Frame();
  const SBounds turnedBar = Lit(0, 0, 1024, 768);
  // Both run from the point toward the same side.
  const bool textUp = turnedText.top < 384 - 20;
  const bool barUp = turnedBar.top < 384 - 20;
  EXPECT_EQ(barUp, textUp);
  // The text lies to one side only: it reaches below the anchor exactly when it does not reach
  // above.
  EXPECT_NE(turnedText.bottom > 384 + 20, textUp);
}

TEST_F(CTextEntityTest, OpacityScalesOnlyTheAlpha) {
  CTextEntity* text = Text("HHH", 512, 384);
  Frame();
  const int full = Lit(400, 300, 624, 468).maxGreen;
  // At full opacity the strongest green is close to 255.
  EXPECT_GT(full, 240);
  text->SetOpacity(0.5f);
  Frame();
  const SBounds half = Lit(400, 300, 624, 468);
  // Half opacity halves the strongest green, within 2.
  EXPECT_NEAR(full / 2, half.maxGreen, 2);
  // The top-left lit pixel must carry no red, so the scaling touched no other channel.
  EXPECT_EQ(0u, Pixel(half.left, half.top) & 0xFF0000) << "red stays out";
}

TEST_F(CTextEntityTest, AScreenOpacityAboveOneDrawsOpaqueRatherThanWrappingTheAlpha) {
  CTextEntity* text = Text("HHH", 512, 384);
  Frame();
  const int full = Lit(400, 300, 624, 468).maxGreen;
  // Set on screen under a half-faded parent the own opacity becomes 1.5, and so does the screen
  // opacity once the parent is back at full: 1.5 x 255 holds no byte.
  OrrinFramework::CEntity parent;
  // The parent is a stack object outside the manager; it only feeds the opacity arithmetic.
  text->AttachTo(&parent);
  parent.SetOpacity(0.5f);
  // Under a parent at 0.5, a screen opacity of 0.75 needs an own opacity of 1.5.
  text->SetScrOpacity(0.75f);
  // Raising the parent to 1 makes the screen opacity 1 x 1.5 = 1.5.
  parent.SetOpacity(1.0f);
  ASSERT_EQ(1.5f, text->GetScrOpacity());
  Frame();
  // Drawn exactly as at full opacity.
  EXPECT_EQ(full, Lit(400, 300, 624, 468).maxGreen);
  // Detached because the parent is destroyed at the end of the test while the text lives on in the
  // scene.
  text->Detach();
}

TEST_F(CTextEntityTest, SharedFontIsLeftAsItWas) {
  CTextEntity* text = Text("Hello\nthere", 512, 384);
  text->SetScale(2);
  text->SetScrScale(1.5f);
  text->SetAngle(0.3f);
  text->SetTracking(4);
  text->SetSpacing(2);
  text->SetClippingRect(0, 0, 600, 600);
  text->SetOpacity(0.5f);
  // Reads the font's shared settings; colour and blend go into the float vector so one comparison
  // covers them all.
  const auto snapshot = [this] {
    return std::vector<float>{font->GetScale(),    font->GetRotation(), font->GetTracking(), font->GetSpacing(),
                              float(font->GetTextColor()), float(font->GetLetterBlend())};
  };
  const std::vector<float> before = snapshot();
  Frame();
  // Measuring and paging must leave the font as drawing does.
  text->GetWidth();
  text->GetWidth("other");
  text->BreakIntoPages("a b c", 50, 10);
  EXPECT_EQ(before, snapshot());
}

TEST_F(CTextEntityTest, PercentSignsAreDrawnAsTyped) {
  // Format sequences that must be drawn, not expanded.
  const std::string typed = "100%d%%s";
  CTextEntity* text = Text(typed, 512, 384);
  text->SetTextAlignment(0);
  Frame();
  const SBounds lit = Lit(0, 300, 1024, 468);
  // The lit bounds are inclusive, hence the +1; the tolerance of 4 allows for faint edge pixels.
  EXPECT_NEAR(font->MeasureText(typed.c_str(), true), lit.right - lit.left + 1, 4);
}

TEST_F(CTextEntityTest, TextsWithZeroBytesAreDrawnAndMeasuredWhole) {
  // The length argument keeps the embedded zero byte; a plain literal would stop at "HH".
  CTextEntity* text = Text(std::string("HH\0HH", 5), 512, 384);
  text->SetTextAlignment(0);
  Frame();
  const SBounds withZero = Lit(0, 300, 1024, 468);
  text->SetText("HHHH");
  Frame();
  const SBounds plain = Lit(0, 300, 1024, 468);
  EXPECT_EQ(plain.right, withZero.right) << "the letters after the zero byte are drawn";
  // The zero byte adds no width of its own.
  EXPECT_FLOAT_EQ(text->GetWidth("HHHH"), text->GetWidth(std::string("HH\0HH", 5)));
}

TEST_F(CTextEntityTest, FactoriesLocaliseOrNotAndDrawWhite) {
  // This string table file is never written, so no key resolves and the localising factory shows
  // the key with a marker.
  Tamberin::CStringTable::Instance().Load(folder / "none.txt");
  CTextEntity* localised = OrrinFramework::CreateTextEntity(fontName, "missing key");
  EXPECT_EQ("$ NO STRING $missing key", localised->GetText());
  CTextEntity* plain = OrrinFramework::CreateTextEntityWOLocalization(fontName, "missing key");
  EXPECT_EQ("missing key", plain->GetText());
  EXPECT_EQ(0xFF00FF00u, plain->GetColor()) << "the font's colour";
  // GetColor is the font's green set in SetUp, while the colour used for drawing starts white.
  EXPECT_EQ(0xFFFFFFFFu, plain->GetCurrentColor()) << "but drawn white";
  plain->SetFont(fontName);
  // Setting the font again takes the font's colour as the drawn one.
  EXPECT_EQ(0xFF00FF00u, plain->GetCurrentColor());
}

TEST_F(CTextEntityTest, FontsAreCountedFileFontsOfTheResourceManager) {
  CTextEntity* text = Text("HHH", 512, 384);
  // The entity holds the same font object that SetUp changed.
  EXPECT_EQ(font, text->GetFont().Get()) << "one font for every user of the file";
  Frame();
  EXPECT_FALSE(Lit(400, 300, 624, 468).Empty());

  // A font file that does not exist leaves an empty handle; measuring then gives 0 and nothing is
  // drawn.
  text->SetFont(folder / "missing.fnt");
  EXPECT_TRUE(text->GetFont().IsEmpty());
  EXPECT_EQ(0.0f, text->GetWidth());
  Frame();
  EXPECT_TRUE(Lit(0, 0, 1024, 768).Empty()) << "no font, nothing drawn";
}

TEST_F(CTextEntityTest, HighlightFollowsTheMouseUnlessPaused) {
  auto* parent = new OrrinFramework::CEntity();
  // The parent is added to the manager so its Stop and Go reach the text.
  Manager().Add(parent);
  CTextEntity* text = Text("HHH", 100, 100);
  text->AttachTo(parent);
  text->SetHighlightColor("0xFFFF0000");
  text->OnMouseOver(true);
  EXPECT_EQ(0xFFFF0000u, text->GetCurrentColor());
  // While the parent is stopped, the mouse leaving is ignored and the highlight stays.
  parent->Stop();
  text->OnMouseOver(false);
  EXPECT_EQ(0xFFFF0000u, text->GetCurrentColor());
  parent->Go();
  text->OnMouseOver(false);
  EXPECT_EQ(0xFF00FF00u, text->GetCurrentColor());
}

class PagingTest : public CTextEntityTest {
 protected:
  void SetUp() override {
    CTextEntityTest::SetUp();
    // An ASSERT in the base SetUp returns only from that function, so this stops before a null
    // font is used.
    if (HasFatalFailure()) return;
    text = Text("", 0, 0);
    // One line's height as paging counts it: height times scale times spacing.
    line = font->GetHeight() * font->GetScale() * font->GetSpacing();
  }
  // Just wide enough for the widest of the texts, each measured with a leading space.
  float WidthFor(const Lines& texts) {
    float width = 0;
    // The leading space matches the way a first word is measured, " " plus the word; the +1 is
    // needed because a line fits only when strictly narrower than the width.
    for (const std::string& t : texts) width = std::max(width, text->GetWidth(" " + t));
    return width + 1;
  }

  CTextEntity* text = nullptr;
  float line = 0;
};

TEST_F(PagingTest, SentencesStayTogetherInChunks) {
  const std::string story = "One two. Three four! Five six?";
  // A box far larger than the text leaves the story whole.
  EXPECT_EQ(Lines{story}, text->ExplodeText(story, 1000, 100));
  const float width = WidthFor({"One two.", "Three four!", "Five six?"});
  EXPECT_EQ((Lines{"One two.", " Three four!", "Five six?"}), text->ExplodeText(story, width, line));
  // "..." stays with its sentence as one separator.
  EXPECT_EQ((Lines{"Wait...", "Go."}), text->ExplodeText("Wait... Go.", WidthFor({"Wait..."}), line));
}

TEST_F(PagingTest, ScriptsGetTheChunksAsAStringList) {
  lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
  luabind::globals(L)["text"] = text;
  luabind::globals(L)["width"] = WidthFor({"One two.", "Three four!"});
  luabind::globals(L)["height"] = line;
  RunLua(R"(
    local chunks = text:ExplodeText("One two. Three four!", width, height)
    record(chunks:size(), chunks:get(0), "|" .. chunks:get(1))
  )");
  // The "|" makes any leading space of the second chunk visible; the string list counts with size
  // and indexes get from 0.
  EXPECT_EQ(Lines{"2 One two. |Three four!"}, Recorded());
  EXPECT_TRUE(LuaErrors().empty());
}

TEST_F(PagingTest, PagesEndEvenForWordsWiderThanTheBox) {
  // The trailing space leaves an empty last word, which stays on the single page.
  EXPECT_EQ(Lines{"One two "}, text->BreakIntoPages("One two ", 1000, 100)) << "the empty last word";
  const float narrow = WidthFor({"a b"});
  // A height of 100 holds every line, so the over-wide word still yields one page.
  EXPECT_EQ(Lines{"a Enormousword b"}, text->BreakIntoPages("a Enormousword b", narrow, 100));
  // With one line per page each line is its own page, and the over-wide word stands alone.
  EXPECT_EQ((Lines{"a", "Enormousword", "b"}), text->BreakIntoPages("a Enormousword b", narrow, line));
}

TEST_F(PagingTest, NoEmptyPagesEvenForABoxWithoutHeight) {
  const float width = WidthFor({"aa bb"});
  // Even with height 0 each page gets one line instead of being empty.
  EXPECT_EQ((Lines{"aa", "bb", "cc"}), text->BreakIntoPages("aa bb cc", WidthFor({"aa"}), 0));
  EXPECT_EQ((Lines{"aa bb", "cc."}), text->ExplodeText("aa bb cc.", width, 0));
  // Wide enough for "aa bb" plus half a blank, so the final blank does not fit.
  const float tight = text->GetWidth("aa bb") + text->GetWidth(" ") / 2;
  EXPECT_EQ((Lines{"aa bb"}), text->BreakIntoPages("aa bb ", tight, line)) << "a final blank that does not fit";
  // Empty text gives one empty page rather than none.
  EXPECT_EQ((Lines{""}), text->BreakIntoPages("", width, line));
}

// 64 KB of short words and sentences, in a box that holds them all and in one that holds a few
// lines: each a single pass over the text (the chunks of a text this long once took minutes).
TEST_F(PagingTest, LongTextsPageInOnePass) {
  std::string story;
  // Every seventh piece ends a sentence, so the text holds many short sentences of a few words.
  for (int i = 0; story.size() < (64u << 10); ++i) story += i % 7 == 6 ? "end. " : "ab cd ";
  const Lines whole = text->ExplodeText(story, 1e9f, 1e9f);
  ASSERT_EQ(1u, whole.size());
  // The whole story is one chunk, without its trailing space.
  EXPECT_EQ(story.substr(0, story.size() - 1), whole[0]);
  EXPECT_EQ(1u, text->BreakIntoPages(story, 1e9f, 1e9f).size());

  const float width = WidthFor({"ab cd ab cd end."});
  // Three lines per box.
  const Lines chunks = text->ExplodeText(story, width, 3 * line);
  ASSERT_GT(chunks.size(), 100u);
  std::string joined;
  for (const std::string& chunk : chunks) {
    EXPECT_FALSE(chunk.empty());
    // Each chunk must fit in one box.
    EXPECT_EQ(1u, text->BreakIntoPages(chunk, width, 3 * line).size()) << chunk;
    joined += chunk + " ";
  }
  auto words = [](const std::string& t) {
    // Consecutive or trailing spaces give empty words, which are dropped before comparing.
    Lines w = Tamberin::ExplodeString(" ", t);
    w.erase(std::remove(w.begin(), w.end(), ""), w.end());
    return w;
  };
  EXPECT_EQ(words(story), words(joined)) << "every word once, in order";
}

// The paging as the text entity once did it, measuring each candidate line whole: the one-pass
// paging gives the same pages and chunks wherever this gives no empty page.
class LineByLinePaging {
 public:
  explicit LineByLinePaging(const CTextEntity& text) : text_(text) {}

  // Greedy: words join the current line while the line plus the next word measures strictly
  // narrower than the width, and a line that took no word takes one anyway. Before a line is
  // added, the lines so far become a page once they fill the height: for a height of 2 lines the
  // third line finds 2 x line <= 2 x line and flushes the first two. With height 0 that check is
  // already true before the first line, which yields an empty first page.
  Lines Pages(const std::string& text, float width, float height, float line) const {
    const Lines words = Tamberin::ExplodeString(" ", text);
    Lines pages, lines;
    for (size_t i = 0; i < words.size();) {
      std::string current;
      while (i < words.size() && text_.GetWidth(current + " " + words[i]) < width)
        current += (current.empty() ? "" : " ") + words[i++];
      if (current.empty() && i < words.size()) current = words[i++];
      if (height <= line * float(lines.size())) pages.push_back(Join(&lines));
      lines.push_back(current);
    }
    pages.push_back(Join(&lines));
    return pages;
  }
  // Sentence pieces accumulate while the chunk still pages to one page. A lone piece that
  // overflows gives all but its last page as chunks and carries that last page on; otherwise the
  // current chunk is emitted and the same piece is tried again on an empty chunk.
  Lines Chunks(const std::string& text, float width, float height, float line) const {
    const Lines pieces = Tamberin::SplitBySeparators(text, {".", "!", "?", "..."});
    Lines chunks;
    std::string chunk;
    for (size_t i = 0; i < pieces.size();) {
      const Lines pages = Pages(chunk + pieces[i], width, height, line);
      if (pages.size() < 2) {
        chunk += pieces[i++];
      } else if (chunk.empty()) {
        chunks.insert(chunks.end(), pages.begin(), pages.end() - 1);
        chunk = pages.back();
        ++i;
      } else {
        chunks.push_back(chunk);
        chunk.clear();
      }
    }
    // The remainder is paged one last time, so a final chunk that fits stays whole.
    if (!chunk.empty())
      for (const std::string& page : Pages(chunk, width, height, line)) chunks.push_back(page);
    return chunks;
  }

 private:
  static std::string Join(Lines* lines) {
    std::string joined;
    // Comparing addresses finds the first line even when other lines hold equal text; the lines
    // are cleared for the next page.
    for (const std::string& l : *lines) joined += (&l == &lines->front() ? "" : " ") + l;
    lines->clear();
    return joined;
  }
  const CTextEntity& text_;
};

TEST_F(PagingTest, OnePassPagingAgreesWithTheLineByLineMeasure) {
  const LineByLinePaging reference(*text);
  // The empty word, the line break and the separator inside "x.y" cover the edge cases of
  // splitting.
  const char* const words[] = {"a", "bb", "ccc.", "dd!", "e?", "f...", "g\nhh", "Enormousword", "", "x.y"};
  // A fixed seed for the linear congruential generator makes every run draw the same stories; the
  // low 8 bits are dropped before the modulo.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  int compared = 0;
  for (int round = 0; round < 400; ++round) {
    std::string story;
    // Up to 11 words, three in four of them followed by a blank.
    for (uint32_t n = next(12); n > 0; --n) story += std::string(words[next(10)]) + (next(4) ? " " : "");
    // Widths for one to fourteen letters.
    const float width = WidthFor({std::string(next(14) + 1, 'a')});
    // Heights of zero to three lines.
    const float height = line * float(next(4));
    const Lines pages = reference.Pages(story, width, height, line);
    const Lines chunks = reference.Chunks(story, width, height, line);
    const auto hasEmpty = [](const Lines& l) { return std::find(l.begin(), l.end(), "") != l.end(); };
    SCOPED_TRACE("\"" + story + "\" " + std::to_string(width) + " x " + std::to_string(height));
    // Where the reference makes an empty page among others, the one-pass paging is not expected to
    // match.
    if (hasEmpty(pages) && pages.size() > 1) continue;
    EXPECT_EQ(pages, text->BreakIntoPages(story, width, height));
    if (hasEmpty(chunks)) continue;
    EXPECT_EQ(chunks, text->ExplodeText(story, width, height));
    ++compared;
  }
  // More than half the rounds must reach the chunk comparison, so the skips cannot hollow out the
  // test.
  EXPECT_GT(compared, 200);
}

TEST_F(PagingTest, LongPieceBecomesOneChunkPerBox) {
  const float width = WidthFor({"aa bb"});
  const Lines chunks = text->ExplodeText("aa bb cc dd ee ff", width, line);
  EXPECT_EQ((Lines{"aa bb", "cc dd", "ee ff"}), chunks);
  // Each chunk also fits the width on its own.
  for (const std::string& chunk : chunks) EXPECT_LT(text->GetWidth(chunk), width) << chunk;
}

TEST_F(CTextEntityTest, ScriptDrivesTwoOverlappingTexts) {
  // Front, at Z 1, covers x 250 to 350 inside back's rectangle from 280 to 680; back's action goes
  // through a handler table, and back is clipped to x 560 to 590.
  RunLua(R"(
    function OnFront(control) record("front", control:GetText()) end
    local handler = {}
    function handler.OnBack(control) record("back", control:GetText()) end
    front = CreateTextEntityWOLocalization(FONT, "FRONT")
    front:SetXY(300, 300) front:SetRect(250, 280, 100, 40) front:SetZ(1)
    front:SetColor("0xFF00FF00") front:SetHighlightColor("0xFFFF0000")
    front:SetAction("OnFront")
    back = CreateTextEntityWOLocalization(FONT, "BACK")
    back:SetXY(600, 300) back:SetRect(280, 280, 400, 40)
    back:SetColor("0xFF00FF00") back:SetHighlightColor("0xFFFF0000")
    back:SetAction("OnBack", handler)
    back:EnableClipping(560, 280, 30, 40)
    record(back:GetWidth() > 0, back:GetWidth("BACK") == back:GetWidth())
  )");
  Frame();
  // Only the clipped strip of BACK may be lit.
  const SBounds clipped = Lit(500, 250, 700, 350);
  EXPECT_FALSE(clipped.Empty());
  EXPECT_GE(clipped.left, 560);
  EXPECT_LT(clipped.right, 590);

  MouseMove(300, 300);  // over both: the front one has the mouse
  // Pressed and released within one frame.
  MouseButton(true, 300, 300);
  MouseButton(false, 300, 300);
  Frame();
  MouseMove(500, 300);  // over the back one alone
  MouseButton(true, 500, 300);
  MouseButton(false, 500, 300);
  Frame();
  EXPECT_EQ((Lines{"true true", "front FRONT", "back BACK"}), Recorded());
  EXPECT_TRUE(LuaErrors().empty());
  // The red channel: back is highlighted inside its clip.
  EXPECT_FALSE(Lit(560, 250, 590, 350, 16).Empty()) << "the back one highlighted";
  // Front shows no red once the mouse has left it.
  EXPECT_TRUE(Lit(250, 280, 350, 320, 16).Empty()) << "the front one lost the mouse";
  EXPECT_FALSE(Lit(250, 280, 350, 320).Empty());

  // Resets back's clip; the record shows the script went on past both calls.
  RunLua("back:ResetClippingRect() front:AssignClippingRect(back) record(back:GetText())");
  EXPECT_EQ("BACK", Recorded().back());
  Frame();
  // Back's highlighted letters now reach past 600, beyond the old clip's right edge at 590.
  EXPECT_GT(Lit(0, 250, 1024, 350, 16).right, 600) << "clipping off again";
}

}  // namespace
