// The players screen over the game manager's profiles: the page around the current player, the
// scroll queries, the selection taken from the list box at the next update, scrolling past the
// top, and confirming.
#include "src/Screens/CPlayersScreen.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "ScreensFixture.h"
#include "gui/CListboxEntity.h"
#include "src/Base/GameManager/CGameManager.h"

namespace {

using Lines = std::vector<std::string>;
using Tamberin::CGameManager;
using Tamberin::CPlayersScreen;

// Formats a number as P and two zero-padded digits, so 3 gives "P03" and 12 gives "P12"; the
// expected rows are built with the same function, so both sides agree.
std::string Name(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "P%02d", number);
  return name;
}

class CPlayersScreenTest : public testsupport::ScreensFixture {
 protected:
  // The game manager is a singleton, so it is destroyed at each start and end to keep profiles
  // from one test out of the next.
  void SetUp() override {
    ScreensFixture::SetUp();
    CGameManager::DestroyInstance();
  }
  void TearDown() override {
    CGameManager::DestroyInstance();
    ScreensFixture::TearDown();
  }
  // Profiles P01 to Pnn; the one numbered current (from 1) becomes the current player.
  CGameManager& Profiles(int count, int current) {
    CGameManager& manager = *CGameManager::GetInstance();
    // A duplicate or rejected name fails here instead of showing up later as a shorter list.
    for (int number = 1; number <= count; ++number) EXPECT_TRUE(manager.AddPlayer(Name(number)));
    // A current of 0 skips the call and leaves no current player, as the empty-selection test
    // needs.
    if (current) manager.SetCurrentPlayerByName(Name(current), false);
    return manager;
  }
  static Lines Rows(const CPlayersScreen& screen) {
    Lines rows;
    // Only the items the list box holds are read, in index order: the page as shown, not every
    // profile.
    for (int i = 0; i < screen.GetListbox()->GetItemCount(); ++i) rows.push_back(screen.GetListbox()->GetItem(i)->text);
    return rows;
  }
  static Lines Names(int first, int last) {
    Lines names;
    // Both ends are included, so Names(3, 12) is the ten names P03 to P12.
    for (int number = first; number <= last; ++number) names.push_back(Name(number));
    return names;
  }
};

TEST_F(CPlayersScreenTest, TheListBoxSitsOnTheScreen) {
  Profiles(1, 1);
  CPlayersScreen* screen = Tamberin::CreatePlayersScreen();
  OrrinFramework::CListboxEntity* listbox = screen->GetListbox();
  EXPECT_EQ("", screen->GetName());
  EXPECT_EQ("PL", listbox->GetName());
  EXPECT_EQ(screen, listbox->GetParent());
  // The rect is 400 by 250 around the position: (312 + 712) / 2 = 512 and (255 + 505) / 2 = 380.
  EXPECT_EQ((std::vector<float>{512, 380, 1}), (std::vector<float>{listbox->GetX(), listbox->GetY(), listbox->GetZ()}));
  const velaRect& rect = listbox->GetRect();
  EXPECT_EQ((std::vector<float>{312, 255, 712, 505}), (std::vector<float>{rect.x1, rect.y1, rect.x2, rect.y2}));
}

TEST_F(CPlayersScreenTest, ThePageFollowsTheCurrentPlayer) {
  struct Case {
    int count, current;
    Lines rows;
    int firstRow, selectedRow;
    bool up, down;
  };
  // In every case the selected index is the current player's position minus the first row: P12
  // sits at 11 with first row 2, giving 9.
  const Case cases[] = {
      {5, 3, Names(1, 5), 0, 2, false, false},
      {12, 12, Names(3, 12), 2, 9, true, false},
      {25, 1, Names(1, 11), 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " profiles");
    Profiles(c.count, c.current);
    CPlayersScreen* screen = Tamberin::CreatePlayersScreen();
    EXPECT_EQ(c.rows, Rows(*screen));
    EXPECT_EQ(c.firstRow, screen->GetFirstRow());
    EXPECT_EQ(c.selectedRow, screen->GetListbox()->GetSelectedIndex());
    EXPECT_EQ(Name(c.current), screen->GetSelectedPlayer());
    EXPECT_EQ(c.up, screen->ScrollUpEnabled());
    EXPECT_EQ(c.down, screen->ScrollDownEnabled());
    // The frame lets the manager delete the destroyed screen, and dropping the game manager lets
    // the next case's Profiles add to an empty one.
    screen->Destroy();
    Frame();
    CGameManager::DestroyInstance();
  }
}

TEST_F(CPlayersScreenTest, AClickChangesTheSelectedPlayerAtTheNextUpdate) {
  Profiles(5, 1);
  CPlayersScreen* screen = Tamberin::CreatePlayersScreen();
  Frame();
  // Row 3 of 35-pixel rows from the top at 255.
  MouseMove(512, 255 + 3 * 35 + 17);
  Frame();
  MouseButton(true, 512, 255 + 3 * 35 + 17);
  Frame();
  EXPECT_EQ(3, screen->GetListbox()->GetSelectedIndex());
  // The list box selects on the press, but the screen takes that selection only at the update
  // after the release.
  EXPECT_EQ("P01", screen->GetSelectedPlayer()) << "not during the click";
  MouseButton(false, 512, 255 + 3 * 35 + 17);
  Frame();
  EXPECT_EQ("P04", screen->GetSelectedPlayer());

  // PerformOK makes the selected name the current player.
  screen->PerformOK();
  EXPECT_EQ("P04", CGameManager::GetInstance()->GetCurrPlayer()->name);
}

TEST_F(CPlayersScreenTest, ScrollingUpFromTheTopShowsTheListFromItsStartWithTheSelectionShifted) {
  Profiles(12, 2);
  CPlayersScreen* screen = Tamberin::CreatePlayersScreen();
  ASSERT_EQ(0, screen->GetFirstRow());
  // Past the top the items still start at P01, so P02 sits at item 1 while the selection index is
  // 1 - (-1) = 2.
  screen->ScrollUp();
  EXPECT_EQ(-1, screen->GetFirstRow());
  EXPECT_EQ(Names(1, 10), Rows(*screen));
  EXPECT_EQ(2, screen->GetListbox()->GetSelectedIndex()) << "P02 is shown in row 1, the selection in row 2";
  screen->ScrollDown();
  // Two steps down from -1 reach first row 1, which shows eleven rows, P02 to P12.
  screen->ScrollDown();
  EXPECT_EQ(1, screen->GetFirstRow());
  EXPECT_EQ(Names(2, 12), Rows(*screen));
}

TEST_F(CPlayersScreenTest, ConfirmingAnEmptySelectionLeavesNoCurrentPlayer) {
  // No current player means the screen opens with no selection; the current player set afterwards
  // is not taken up by the screen, so confirming the empty selection clears it.
  CGameManager& manager = Profiles(3, 0);
  CPlayersScreen* screen = Tamberin::CreatePlayersScreen();
  EXPECT_EQ("", screen->GetSelectedPlayer());
  manager.SetCurrentPlayerByName("P02", false);
  ASSERT_NE(nullptr, manager.GetCurrPlayer());
  screen->PerformOK();
  EXPECT_EQ(nullptr, manager.GetCurrPlayer());
}

}  // namespace
