// The screens around the game in the real program: a first start through the logo, the intro, the
// loading screen and a new player's name to the menu; a second start that adds a player through
// the players screen; a third that chooses the first player again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

// Each channel within 8 steps.
::testing::AssertionResult Near(uint32_t expected, uint32_t pixel) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int(expected >> shift & 0xFF) - int(pixel >> shift & 0xFF)) > 8)
      return ::testing::AssertionFailure() << std::hex << pixel << " instead of " << expected;
  return ::testing::AssertionSuccess();
}

// A key pressed in the frame and let go in the next; `character` is what it types.
std::string Key(int frame, int vk, const std::string& character) {
  return std::to_string(frame) + " key " + std::to_string(vk) + " " + character + "\n" + std::to_string(frame + 1) +
         " keyup " + std::to_string(vk) + "\n";
}

std::string Click(int frame, int x, int y) {
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  return std::to_string(frame) + " move " + at + "\n" + std::to_string(frame + 5) + " down 1\n" +
         std::to_string(frame + 7) + " up 1\n";
}

// The entries of the last run that hold the text, from the text on, in order.
std::vector<std::string> Lines(const std::vector<std::string>& entries, const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& entry : entries)
    if (entry.find(text) != std::string::npos)
      lines.push_back(entry.substr(entry.find(text), entry.find_last_not_of(" \t\r\n") + 1 - entry.find(text)));
  return lines;
}

// The logo lasts 2 s; the intro it makes way for starts at frame 122; a key at 230 ends the intro
// and the loading screen starts, counting from frame 232: its prompt shows at frame 406.
constexpr int kIntroKey = 230;
constexpr int kPromptKey = 420;
const std::string kStartUp = Key(kIntroKey, 32, "32") + Key(kPromptKey, 32, "32");
// The buttons of the players screen and the menu.
constexpr int kOkX = 232, kNewX = 512, kButtonsY = 660, kQuitY = 600;

TEST(PeripheryFlowTest, FirstStartThenANewPlayerThenTheFirstPlayerAgain) {
  testsupport::GameRun game;
  // A key 100 frames into the loading is ignored; "Ann" and Enter after the prompt's key.
  const std::string first = kStartUp + Key(331, 32, "32") + Key(440, 65, "A") + Key(443, 78, "n") +
                            Key(446, 78, "n") + Key(450, 13, "13") + Click(520, 512, kQuitY);
  ASSERT_EQ(0, game.Run(first, "60,212,320", 900));
  const std::vector<std::string> log = game.LastRunEntries();
  EXPECT_EQ((std::vector<std::string>{"Lua: ScreenDidFinish logo", "Lua: ScreenDidFinish intro",
                                      "Lua: ScreenDidFinish load", "Lua: ScreenDidFinish newplayer"}),
            Lines(log, "Lua: ScreenDidFinish"));
  EXPECT_EQ(std::vector<std::string>{"Lua: ComicScreen true"}, Lines(log, "Lua: ComicScreen"));
  EXPECT_EQ(std::vector<std::string>{"Lua: NewPlayer Ann"}, Lines(log, "Lua: NewPlayer"));
  EXPECT_EQ(std::vector<std::string>{}, Lines(log, "Lua error"));
  EXPECT_TRUE(Near(0xE8B04A, game.Pixel(60, 512, 180))) << "the logo's gold ring at 1 s";
  EXPECT_TRUE(Near(0xFFFFFF, game.Pixel(212, 230, 300))) << "the intro's first bar, 1.5 s in";
  EXPECT_TRUE(Near(0xE8B04A, game.Pixel(320, 420, 625))) << "half full: the fill left of the middle";
  EXPECT_TRUE(Near(0x000000, game.Pixel(320, 620, 625))) << "and none right of it";

  const std::string second = kStartUp + Click(470, kNewX, kButtonsY) + Key(500, 66, "B") + Key(503, 79, "o") +
                             Key(506, 66, "b") + Key(510, 13, "13") + Click(570, 512, kQuitY);
  ASSERT_EQ(0, game.Run(second, "", 900));
  EXPECT_EQ(std::vector<std::string>{"Lua: NewPlayer Bob"}, Lines(game.LastRunEntries(), "Lua: NewPlayer"));

  // Bob, the current player, is selected on the second row; Ann's row is chosen instead.
  const std::string third = kStartUp + Click(470, 512, 272) + Click(490, kOkX, kButtonsY) + Click(560, 512, kQuitY);
  ASSERT_EQ(0, game.Run(third, "465", 900));
  const uint32_t bobRow = game.Pixel(465, 400, 307), annRow = game.Pixel(465, 400, 272);
  EXPECT_FALSE(Near(bobRow, annRow)) << "the selection bar under Bob";
  EXPECT_EQ(std::vector<std::string>{"Lua: Player Ann"}, Lines(game.LastRunEntries(), "Lua: Player "));
  const std::string users = game.ReadData("data/users.xml");
  EXPECT_NE(std::string::npos, users.find("CurrentPlayer=\"Ann\"")) << users;
}

}  // namespace
