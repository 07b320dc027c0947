// The screens around the game in the real program: the first start (see FirstEpisode) through the
// logo, the intro, the loading screen and a new player's name, and after the level the comic,
// skipped by a key, and the credits; then a second start that adds a player through the players
// screen, and a third that chooses the first player again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FirstEpisode.h"
#include "GameInput.h"
#include "ScreenColours.h"

namespace {

using testsupport::Click;
using testsupport::FirstEpisode;
using testsupport::Key;
using testsupport::Near;

// The entries of the last run that hold the text, from the text on, in order.
std::vector<std::string> Lines(const std::vector<std::string>& entries, const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& entry : entries)
    if (entry.find(text) != std::string::npos)
      lines.push_back(entry.substr(entry.find(text), entry.find_last_not_of(" \t\r\n") + 1 - entry.find(text)));
  return lines;
}

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kMissing = 0xFF000000u;

// Above the comic's right panel: the room's wall until the level ends, then the comic's black.
constexpr int kWallX = 900, kWallY = 100;

bool ShowsTheRoom(const testsupport::GameRun& game, int frame) {
  const uint32_t pixel = game.Pixel(frame, kWallX, kWallY);
  return pixel != kMissing && !Near(kBlack, pixel);
}

// The rows of a screenshot with near-white pixels about the middle, from `top` to `bottom` inclusive:
// the credits' headings are drawn fully opaque, their names at 230 / 255.
int WhiteRows(const testsupport::GameRun::Picture& picture, int top, int bottom) {
  int rows = 0;
  for (int y = top; y <= bottom; ++y) {
    bool white = false;
    for (int x = 312; x < 712 && !white; ++x) white = Near(0xFFFFFF, picture.At(x, y));
    rows += white;
  }
  return rows;
}

TEST(PeripheryFlowTest, FirstStartFromTheLogoToTheCredits) {
  const testsupport::GameRun& game = FirstEpisode::Run();
  ASSERT_EQ(0, FirstEpisode::ExitStatus()) << game.ErrorOutput();
  const std::vector<std::string> log = game.LastRunEntries();
  EXPECT_EQ((std::vector<std::string>{"Lua: ScreenDidFinish logo", "Lua: ScreenDidFinish intro",
                                      "Lua: ScreenDidFinish load", "Lua: ScreenDidFinish newplayer",
                                      "Lua: ScreenDidFinish Level1", "Lua: ScreenDidFinish comic"}),
            Lines(log, "Lua: ScreenDidFinish"));
  EXPECT_EQ(std::vector<std::string>{"Lua: ComicScreen true"}, Lines(log, "Lua: ComicScreen"));
  EXPECT_EQ(std::vector<std::string>{"Lua: NewPlayer Ann"}, Lines(log, "Lua: NewPlayer"));
  EXPECT_EQ(std::vector<std::string>{}, Lines(log, "Lua error"));
  EXPECT_TRUE(Near(0xE8B04A, game.Pixel(FirstEpisode::kLogoShot, 512, 180))) << "the logo's gold ring at 1 s";
  EXPECT_TRUE(Near(0xFFFFFF, game.Pixel(FirstEpisode::kIntroShot, 230, 300))) << "the intro's first bar, 1.5 s in";
  EXPECT_TRUE(Near(0xE8B04A, game.Pixel(FirstEpisode::kHalfLoadedShot, 420, 625)))
      << "half full: the fill left of the middle";
  EXPECT_TRUE(Near(kBlack, game.Pixel(FirstEpisode::kHalfLoadedShot, 620, 625))) << "and none right of it";

  // The comic's frames count from the level's end, which the level's input decides.
  int comicStart = -1;
  for (int frame = FirstEpisode::kComicStart - FirstEpisode::kEndWindow + 1;
       frame <= FirstEpisode::kComicStart + FirstEpisode::kEndWindow && comicStart < 0; ++frame)
    if (ShowsTheRoom(game, frame - 1) && Near(kBlack, game.Pixel(frame, kWallX, kWallY))) comicStart = frame;
  ASSERT_EQ(FirstEpisode::kComicStart, comicStart) << "the level now ends elsewhere: the comic's key and pictures "
                                                      "count from the first frame without the room";
  // Panels 300 x 420 at x 192, 512 and 832, y 384, each sliding 80 px in from the right and
  // fading in over 0.8 s from 0.3, 1.7 and 3.1 s. At 2 s the first is in place: its moon, drawn at
  // (215, 80) in the picture, is at (257, 254), 80 px left of where it started; the third is not
  // there yet.
  EXPECT_TRUE(Near(0xFFF5D1, game.Pixel(FirstEpisode::kComicShot, 257, 254))) << "the first panel's moon at 2 s";
  EXPECT_TRUE(Near(kBlack, game.Pixel(FirstEpisode::kComicShot, 832, 384))) << "no third panel at 2 s";
  EXPECT_TRUE(Near(0xFFF5D1, game.Pixel(FirstEpisode::kComicKey - 1, 257, 254))) << "the comic until the key";
  EXPECT_TRUE(Near(kBlack, game.Pixel(FirstEpisode::kComicKey, 257, 254))) << "and gone with it, 3 s before its end";

  // The credits come with the key; the first heading's line is at X - 300 + offset + 120, with
  // X = 512 and the offset going from 0 at 40 px/s upwards: 2 s (118 frames) later it is at 251.8.
  // The 40 px font draws down from the line.
  constexpr float kHeading = 512 - 300 + 120 - 40 * testsupport::kFrameTime * testsupport::Frames(2);
  constexpr int kLine = int(kHeading);
  const testsupport::GameRun::Picture credits = game.Screenshot(FirstEpisode::kCreditsShot);
  EXPECT_LT(0, WhiteRows(credits, kLine, kLine + 40)) << "the heading on its line";
  EXPECT_EQ(0, WhiteRows(credits, kLine - 40, kLine - 1)) << "nothing white above it";
  EXPECT_EQ(0, WhiteRows(credits, kLine + 41, kLine + 80)) << "nor below";
  // The program ends 10 s after the credits began.
  EXPECT_NE(kMissing, game.Pixel(FirstEpisode::kLastFrame, 0, 0));
  EXPECT_EQ(kMissing, game.Pixel(FirstEpisode::kLastFrame + 1, 0, 0));
}

// The buttons of the players screen and the menu.
constexpr int kOkX = 232, kNewX = 512, kButtonsY = 660, kQuitY = 600;

TEST(PeripheryFlowTest, ThenANewPlayerThenTheFirstPlayerAgain) {
  testsupport::GameRun game;
  game.CopyDataFrom(FirstEpisode::Run());
  const std::string second = FirstEpisode::StartUp() + Click(470, kNewX, kButtonsY) + Key(500, 66, "B") +
                             Key(503, 79, "o") + Key(506, 66, "b") + Key(510, 13, "13") + Click(570, 512, kQuitY);
  ASSERT_EQ(0, game.Run(second, "", 900));
  EXPECT_EQ(std::vector<std::string>{"Lua: NewPlayer Bob"}, Lines(game.LastRunEntries(), "Lua: NewPlayer"));

  // Bob, the current player, is selected on the second row; Ann's row is chosen instead.
  const std::string third =
      FirstEpisode::StartUp() + Click(470, 512, 272) + Click(490, kOkX, kButtonsY) + Click(560, 512, kQuitY);
  ASSERT_EQ(0, game.Run(third, "465", 900));
  const uint32_t bobRow = game.Pixel(465, 400, 307), annRow = game.Pixel(465, 400, 272);
  ASSERT_NE(kMissing, annRow) << "no picture of the players screen";
  EXPECT_FALSE(Near(bobRow, annRow)) << "the selection bar under Bob";
  EXPECT_EQ(std::vector<std::string>{"Lua: Player Ann"}, Lines(game.LastRunEntries(), "Lua: Player "));
  const std::string users = game.ReadData("data/users.xml");
  EXPECT_NE(std::string::npos, users.find("CurrentPlayer=\"Ann\"")) << users;
}

}  // namespace
