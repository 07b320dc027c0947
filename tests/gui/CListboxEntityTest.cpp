// List boxes and their GUI-entity base in whole headless frames: the rows drawn for a height,
// selection by click (press and release, the strict row test, a zero item height), the listener
// call on every press, item bookkeeping, the half-open rectangle, the font "Main" or its absence,
// and which of two overlapping GUI entities has the mouse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "SceneHarness.h"
#include "TestData.h"
#include "engine/Drawing/velaFont.h"
#include "gui/CListboxEntity.h"

namespace {

using OrrinFramework::CGUIEntity;
using OrrinFramework::CListboxEntity;
using Lines = std::vector<std::string>;

// Records each selection call as "name detail" so a test can compare them as strings.
class RecordingListener : public CListboxListener {
 public:
  void OnListboxSelect(const std::string& name, const std::string& detail) override {
    calls.push_back(name + " " + detail);
  }
  Lines calls;
};

class CListboxEntityTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    // The resource script declaring font Main is written before SceneHarness::SetUp.
    // CListboxWithoutFontTest clears withFont_ first, so it skips this step.
    if (withFont_) std::ofstream(folder / kResourceScript) << "Font Main { filename = \"sans16.fnt\" }\n";
    SceneHarness::SetUp();
    std::string data;
    ASSERT_TRUE(testsupport::TestDataFolder(&data));
    for (const char* file : {"sans16.fnt", "sans16.png"})
      std::filesystem::copy_file(data + "/fonts/" + file, folder / file);
    // The list is centred on (512, 384) and reports selections to the fixture's listener.
    list = new CListboxEntity("players", &listener);
    list->SetXY(512, 384);
    list->SetSize(200, 100);  // rectangle 412..612 x 334..434
    Manager().Add(list);
  }
  // Replaces the items with "a", "b", ... valued 0, 10, 20, .... For example, Items(4) gives a to
  // d valued 0 to 30.
  void Items(int count) {
    list->Clear();
    for (int i = 0; i < count; ++i) list->AddItem(std::string(1, char('a' + i)), 10 * i);
  }
  // Moves the mouse, then presses and releases at one point, then runs a frame.
  void Click(int x, int y) {
    MouseMove(x, y);
    MouseButton(true, x, y);
    MouseButton(false, x, y);
    Frame();
  }
  // Whether any pixel of the band of rows [y0, y1) is lit.
  bool Lit(int y0, int y1) {
    // Only the list's own columns, 412 to 611, are scanned.
    for (int y = y0; y < y1; ++y)
      for (int x = 412; x < 612; ++x)
        if ((Pixel(x, y) & 0xFFFFFF) != 0) return true;
    return false;
  }

  bool withFont_ = true;
  RecordingListener listener;
  CListboxEntity* list = nullptr;
};

class CListboxWithoutFontTest : public CListboxEntityTest {
 protected:
  void SetUp() override {
    withFont_ = false;
    CListboxEntityTest::SetUp();
  }
};

TEST_F(CListboxEntityTest, ItemHeightFollowsTheMainFont) {
  velaFont* font = engine->GetResourceCatalog()->FetchFont("Main");
  ASSERT_NE(nullptr, font);
  // The item height is half the font's height plus 15.
  EXPECT_EQ(font->GetHeight() * 0.5f + 15.0f, list->GetItemHeight());
  list->SetItemHeight(50);
  // A font name the catalog lacks keeps the current height.
  list->SetFont("Missing");
  EXPECT_EQ(50.0f, list->GetItemHeight()) << "a font the catalog lacks keeps the height";
}

TEST_F(CListboxEntityTest, RowsDrawnForTheHeight) {
  list->SetItemHeight(25);
  Items(5);
  Frame();
  Frame();
  // Row i's text starts 4 px into its row, which starts at 334 + 25 i.
  for (int row = 0; row < 4; ++row) EXPECT_EQ(row < 3, Lit(334 + 25 * row, 334 + 25 * row + 25)) << row;

  list->SetSelectedIndex(1);
  list->SetSelectionColor(0xFF0000FF);
  Frame();
  // Row 1 spans y 359 to 383, so 361 is in the bar and 386 is in row 2.
  EXPECT_EQ(0xFFu, Pixel(414, 361) & 0xFFFFFF) << "the bar fills the selected row";
  EXPECT_EQ(0u, Pixel(414, 386) & 0xFFFFFF);
  list->SetSelectedIndex(3);
  Frame();
  EXPECT_EQ(0u, Pixel(414, 420) & 0xFFFFFF) << "no bar for a row not drawn";

  velaFont* font = engine->GetResourceCatalog()->FetchFont("Main");
  ASSERT_NE(nullptr, font);
  // The text colour is set green and the opacity halved before drawing. Afterwards the font's
  // colour is checked.
  font->SetTextColor(0xFF00FF00);
  list->SetOpacity(0.5f);
  Frame();
  EXPECT_EQ(0xFFFFFFFFu, font->GetTextColor()) << "drawing leaves the font white, whatever it was before";
}

TEST_F(CListboxEntityTest, ClicksSelectByRow) {
  list->SetItemHeight(25);
  Items(5);
  Frame();
  // The row is (y - 334) / 25, rounded down, plus the first visible index. For example, 389 gives
  // 2.2, so row 2. With only two items, row 2 is past the last item and the selection stays 1.
  // Every press gives exactly one listener call.
  const struct {
    int items, y, selected;
  } cases[] = {
      {5, 334, 0},  // the top edge is inside
      {5, 389, 2},
      {5, 420, 3},  // below the last drawn row: the item there
      {2, 389, 1},  // below the last item: unchanged
  };
  for (const auto& c : cases) {
    Items(c.items);
    list->SetSelectedIndex(1);
    listener.calls.clear();
    Click(500, c.y);
    EXPECT_EQ(c.selected, list->GetSelectedIndex()) << c.y;
    EXPECT_EQ((Lines{"players 11111"}), listener.calls) << c.y;
  }
  // y 434 is the rectangle's bottom edge, which is outside, so no new call is added to the one
  // left from the cases.
  Click(500, 434);
  EXPECT_EQ(1u, listener.calls.size()) << "the bottom edge is outside";

  Items(5);
  // Scrolled by 2, y 364 falls in row (364 - 334) / 25 = 1, so it selects index 3.
  list->SetFirstVisible(2);
  list->SetSelectionColor(0xFF0000FF);
  Click(500, 364);
  EXPECT_EQ(3, list->GetSelectedIndex()) << "scrolled, rows count from the first visible one";
  Frame();
  EXPECT_EQ(0xFFu, Pixel(414, 361) & 0xFFFFFF) << "and the bar is in the row clicked";
  list->SetFirstVisible(0);
  listener.calls.clear();

  // With a zero item height, a click selects nothing, yet the listener is still called. No row is
  // drawn.
  list->SetItemHeight(0);
  Items(3);
  list->SetSelectedIndex(2);
  Click(500, 340);
  EXPECT_EQ(2, list->GetSelectedIndex()) << "no rows without a height";
  EXPECT_EQ(1u, listener.calls.size()) << "the listener is still told";
  EXPECT_FALSE(Lit(334, 434));
}

TEST_F(CListboxEntityTest, ItemBookkeeping) {
  Items(4);
  // An item with empty text is not added, so neither the text nor the value 99 can be found.
  list->AddItem("", 99);
  EXPECT_EQ(4, list->GetItemCount());
  EXPECT_EQ(-1, list->FindItemByText(""));
  EXPECT_EQ(2, list->FindItemByText("c"));
  // Text lookup is case-sensitive.
  EXPECT_EQ(-1, list->FindItemByText("C"));
  EXPECT_EQ(3, list->FindItemByValue(30));
  EXPECT_EQ(-1, list->FindItemByValue(99));
  EXPECT_EQ(nullptr, list->GetItem(4));
  EXPECT_EQ(nullptr, list->GetSelectedItem());

  list->SetSelectedIndex(2);
  // An index past the end is ignored and keeps the selection.
  list->SetSelectedIndex(7);
  EXPECT_EQ(2, list->GetSelectedIndex());
  list->RemoveItem(0);
  EXPECT_EQ(2, list->GetSelectedIndex()) << "a row above the selection goes: the index stays";
  EXPECT_EQ("d", list->GetSelectedItem()->text) << "and names the next item";
  // Removing an index past the end changes nothing.
  list->RemoveItem(5);
  EXPECT_EQ(3, list->GetItemCount());
  // Removing the selected row clears the selection to -1.
  list->RemoveItem(2);
  EXPECT_EQ(-1, list->GetSelectedIndex());
  EXPECT_EQ(nullptr, list->GetSelectedItem());
  list->SetSelectedIndex(1);
  list->RemoveItem(0);
  EXPECT_EQ(1, list->GetSelectedIndex());
  EXPECT_EQ(nullptr, list->GetSelectedItem()) << "an index left past the end selects nothing";
  list->SetSelectedIndex(0);
  list->Clear();
  EXPECT_EQ(-1, list->GetSelectedIndex());
}

TEST_F(CListboxEntityTest, RectangleIsHalfOpenAndFollowsThePosition) {
  // r is a reference, so it shows the rectangle again after SetXY.
  const velaRect& r = list->GetRect();
  const struct {
    float x, y;
    bool inside;
  } cases[] = {{r.x1, 400, true}, {r.x2, 400, false}, {500, r.y1, true}, {500, r.y2, false}, {r.x2 - 0.01f, r.y2 - 0.01f, true}};
  for (const auto& c : cases) EXPECT_EQ(c.inside, list->HitTest(c.x, c.y)) << c.x << "," << c.y;
  list->SetXY(100, 100);
  // Moving keeps the 200 x 100 size centred on the new point.
  EXPECT_EQ((std::vector<float>{0, 50, 200, 150}), (std::vector<float>{r.x1, r.y1, r.x2, r.y2}));
}

TEST_F(CListboxWithoutFontTest, NoMainFontKeeps35AndDrawsNoText) {
  // Without font Main, the item height is 35 and no text is drawn.
  EXPECT_EQ(35.0f, list->GetItemHeight());
  Items(2);
  Frame();
  Frame();
  EXPECT_FALSE(Lit(334, 434));
}

// Writes its mouse-over changes into a shared journal.
class JournalEntity : public CGUIEntity {
 public:
  JournalEntity(Lines* journal, const std::string& name) : journal_(journal) { SetName(name); }
  void OnMouseOver(bool over) override { journal_->push_back(GetName() + (over ? " over" : " out")); }
  void OnLeftMouseButton(bool down) override { journal_->push_back(GetName() + (down ? " down" : " up")); }

 private:
  Lines* journal_;
};

TEST_F(CListboxEntityTest, TheUpperEntityHasTheMouseButLeavesTheOthersAlone) {
  Lines journal;
  auto* low = new JournalEntity(&journal, "low");
  auto* high = new JournalEntity(&journal, "high");
  for (JournalEntity* e : {low, high}) {
    // Both entities cover the same rectangle. Only their z values decide which one gets the mouse.
    e->SetRect(100, 100, 50, 50);
    Manager().Add(e);
  }
  high->SetZ(1);
  Frame();
  MouseMove(120, 120);
  Frame();
  EXPECT_EQ((Lines{"high over"}), journal);
  high->SetZ(-1);
  // With high at z -1, low now wins, and it gets over, down and up in this click. High drops its
  // mouse-over only in its own later update.
  Click(120, 120);
  // The new winner leaves the other's mouse-over alone; the other gives it up in its own update.
  EXPECT_EQ((Lines{"high over", "low over", "low down", "low up", "high out"}), journal);
  EXPECT_FALSE(high->IsMouseOverFlag());
}

TEST_F(CListboxEntityTest, TheMouseIsWhereTheEngineObjectHasIt) {
  list->SetItemHeight(25);
  Items(5);
  MouseMove(10, 10);
  Frame();
  // The list reads the mouse from the engine object, so (500, 364) puts it over row (364 - 334) /
  // 25 = 1.
  engine->SetMousePosition(500, 364);  // as the mouse holder does when a script moves it
  list->ProcessMouse();
  EXPECT_TRUE(list->IsMouseOverFlag()) << "not the engine's own copy, still at (10, 10)";
  list->OnLeftMouseButton(true);
  EXPECT_EQ(1, list->GetSelectedIndex()) << "the row under the engine object's mouse";
}

}  // namespace
