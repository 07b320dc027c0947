// The players screen in the real program: after a first start that names Ann (the whole first
// start is checked in FirstEpisodeRunTest), a second start adds a player through the players
// screen, and a third chooses the first player again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameInput.h"
#include "GameRun.h"
#include "ScreenColours.h"

namespace {

using testsupport::Click;
using testsupport::Key;
using testsupport::Lines;
using testsupport::Near;
using testsupport::PastTheLoadingScreen;

// The buttons of the players screen and the menu.
constexpr int kOkX = 232, kNewX = 512, kButtonsY = 660, kQuitY = 600;

TEST(PeripheryFlowTest, ASecondPlayerThenTheFirstAgain) {
  testsupport::GameRun game;
  ASSERT_EQ(0, game.Run(PastTheLoadingScreen() + testsupport::NameAnn() + Click(520, 512, kQuitY), "", 900));

  const std::string second = PastTheLoadingScreen() + Click(470, kNewX, kButtonsY) + Key(500, 66, "B") +
                             Key(503, 79, "o") + Key(506, 66, "b") + Key(510, 13, "13") + Click(570, 512, kQuitY);
  ASSERT_EQ(0, game.Run(second, "", 900));
  EXPECT_EQ(std::vector<std::string>{"Lua: NewPlayer Bob"}, Lines(game.LastRunEntries(), "Lua: NewPlayer"));

  // Bob, the current player, is selected on the second row; Ann's row is chosen instead.
  const std::string third = PastTheLoadingScreen() + Click(470, 512, 272) + Click(490, kOkX, kButtonsY) +
                            Click(560, 512, kQuitY);
  ASSERT_EQ(0, game.Run(third, "465", 900));
  const uint32_t bobRow = game.Pixel(465, 400, 307), annRow = game.Pixel(465, 400, 272);
  ASSERT_NE(0xFF000000u, annRow) << "no picture of the players screen";
  EXPECT_FALSE(Near(bobRow, annRow)) << "the selection bar under Bob";
  EXPECT_EQ(std::vector<std::string>{"Lua: Player Ann"}, Lines(game.LastRunEntries(), "Lua: Player "));
  const std::string users = game.ReadData("data/users.xml");
  EXPECT_NE(std::string::npos, users.find("CurrentPlayer=\"Ann\"")) << users;
}

}  // namespace
