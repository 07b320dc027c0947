// The first start of the real program, headless, from an empty data folder through the whole demo
// as one player plays it: the logo, the intro ended by a key, the loading screen (a key while it
// fills is ignored, one after its prompt ends it), "Ann" typed, the menu's Play, the level (a click
// on empty floor, the cups, the hint, the key taken to the chest and the coin that comes out), the
// comic skipped by a key and the credits, until the program ends by itself. One run carries every
// check of that start; a second start follows, whose hint still waits.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameInput.h"
#include "GameRun.h"
#include "ScreenColours.h"

namespace {

using testsupport::Click;
using testsupport::GameRun;
using testsupport::Key;
using testsupport::Lines;
using testsupport::Near;

// The program's clock counts whole milliseconds, so a frame of 1/60 s lasts 17 ms.
constexpr float kFrameTime = 0.017f;

// Frames after the one a screen is made in (its first update is in the next) until it has run
// `seconds`.
constexpr int Frames(float seconds) {
  const int frames = int(seconds / kFrameTime);
  return float(frames) * kFrameTime < seconds ? frames + 1 : frames;
}

// A key 100 frames into the loading, ignored; the menu's Play; the level is loaded at 525 and its
// clicks count from kLevel.
constexpr int kLoadingKey = 331, kPlay = 520, kLevel = 530;
// The coin, clicked at kLevel + 385, reaches the panel and ends the level in this frame: the comic
// is made in it, and it is the first frame without the room. The pictures kComicStart - kEndWindow
// to kComicStart + kEndWindow find it again.
constexpr int kComicStart = 1025, kEndWindow = 4;
// A key 3 s into the comic skips it; the credits are made in the same frame, and the program ends
// 10 s later.
constexpr int kComicKey = kComicStart + Frames(3);
constexpr int kLastFrame = kComicKey + Frames(10);

// The pictures the checks look at, besides the window round the level's end.
constexpr int kLogoShot = 60, kIntroShot = 212, kHalfLoadedShot = 320;
constexpr int kFloorShot = 560, kTableShot = 830, kCoinShot = 870, kStruckShot = 1010;
constexpr int kComicShot = kComicStart + Frames(2), kCreditsShot = kComicKey + Frames(2);

constexpr uint32_t kBlack = 0x000000, kMissing = 0xFF000000u;

std::string Input() {
  std::string input = testsupport::PastTheLoadingScreen() + Key(kLoadingKey, 32, "32") + testsupport::NameAnn() +
                      Click(kPlay, 512, 440);
  // The coin's place while the coin is in the chest, cup1, the hint, the key, its icon beside the
  // panel, the chest, cup2, and the coin, found 20 frames after cup2, long before cup2 arrives.
  const std::pair<int, std::pair<int, int>> clicks[] = {
      {20, {300, 612}}, {40, {430, 442}}, {200, {960, 720}}, {240, {880, 570}},
      {280, {60, 620}}, {320, {170, 560}}, {360, {200, 224}}, {380, {300, 612}}};
  for (const auto& [frame, at] : clicks) input += Click(kLevel + frame, at.first, at.second);
  return input + Key(kComicKey, 32, "32");
}

std::string Screenshots() {
  std::string frames;
  for (const int frame : {kLogoShot, kIntroShot, kHalfLoadedShot, kFloorShot, kTableShot, kCoinShot, kStruckShot,
                          kComicShot, kComicKey - 1, kComicKey, kCreditsShot, kLastFrame, kLastFrame + 1})
    frames += std::to_string(frame) + ",";
  for (int frame = kComicStart - kEndWindow; frame <= kComicStart + kEndWindow; ++frame)
    frames += std::to_string(frame) + ",";
  frames.pop_back();
  return frames;
}

// The entries in this order, others between them allowed.
::testing::AssertionResult InOrder(const std::vector<std::string>& entries, const std::vector<std::string>& expected) {
  auto at = entries.begin();
  for (const std::string& entry : expected) {
    at = std::find(at, entries.end(), entry);
    if (at == entries.end()) return ::testing::AssertionFailure() << "missing or out of order: " << entry;
  }
  return ::testing::AssertionSuccess();
}

// A committed picture's pixel as 0xRRGGBB.
uint32_t PicturePixel(const std::string& file, int x, int y) {
  int width = 0, height = 0, channels = 0;
  const std::string path = testsupport::GameRunOptions::ContentRoot() + "/" + file;
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) return kMissing;
  const unsigned char* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
  const uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  stbi_image_free(pixels);
  return rgb;
}

void ExpectTheStartUpScreens(const GameRun& game) {
  EXPECT_TRUE(Near(0xE8B04A, game.Pixel(kLogoShot, 512, 180))) << "the logo's gold ring at 1 s";
  EXPECT_TRUE(Near(0xFFFFFF, game.Pixel(kIntroShot, 230, 300))) << "the intro's first bar, 1.5 s in";
  // Its 160 x 120 picture four times enlarged, centred: rows 144 to 623, each edge its own colour,
  // and nothing of the coded frame under it.
  EXPECT_TRUE(Near(0xFFFF00, game.Pixel(kIntroShot, 300, 144))) << "the intro's top row";
  EXPECT_TRUE(Near(0x303030, game.Pixel(kIntroShot, 300, 623))) << "the intro's bottom row";
  for (int y = 624; y < 660; ++y)
    EXPECT_TRUE(Near(kBlack, game.Pixel(kIntroShot, 250, y))) << "under the intro, row " << y;
  EXPECT_TRUE(Near(0xE8B04A, game.Pixel(kHalfLoadedShot, 420, 625))) << "half full: the fill left of the middle";
  EXPECT_TRUE(Near(kBlack, game.Pixel(kHalfLoadedShot, 620, 625))) << "and none right of it";
}

void ExpectTheLevelPlayed(const GameRun& game, const std::vector<std::string>& entries) {
  EXPECT_TRUE(InOrder(entries, {"Info: Lua: OnToolApply ''", "Info: Lua: OnObjectMouseDown cup1",
                                "Info: Lua: OnObjectFound cup1", "Debug: Object added to panel: cup1",
                                "Info: Lua: OnObjectReachPanel cup1", "Debug: obj-&gt;GetName() = cup2",
                                "Info: Lua: PlayHintComposition 200 224 11 0.5",
                                "Info: Lua: PlayHintComposition 200 224 11 0.8", "Info: Lua: AddTool key",
                                "Info: Lua: OnToolFound key", "Info: Lua: OnSetTool key",
                                "Info: Lua: OnToolApply key area_tooltarget_chest", "Info: Lua: OnObjectFound cup2",
                                "Info: Lua: OnObjectFound coin", "Info: Lua: OnLastItemFound coin",
                                "Info: Lua: OnObjectReachPanel cup2", "Info: Lua: OnObjectReachPanel coin",
                                "Info: Lua: OnAllItemsFound", "Info: Lua: ScreenDidFinish comic"}));
  // Beside the mouse's arrow, which points at the place clicked.
  const char kRoom[] = "data/Texture/Scenes/Level1/room.png";
  EXPECT_TRUE(Near(PicturePixel(kRoom, 294, 606), game.Pixel(kFloorShot, 294, 606)))
      << "the floor where the coin will be";
  EXPECT_TRUE(Near(PicturePixel("data/Texture/Scenes/Level1/coin.png", 14, 14), game.Pixel(kCoinShot, 294, 606)))
      << "the coin out of the chest";
  EXPECT_TRUE(Near(PicturePixel(kRoom, 424, 436), game.Pixel(kTableShot, 424, 436))) << "the table where cup1 stood";
  // The cups' line is the first on the left part, 15 pixels above its middle (720); struck once
  // cup2 arrives, until the coin's arrival ends the level.
  bool struck = false;
  for (int y : {704, 705, 706})
    for (int x : {120, 128, 136}) struck = struck || game.Pixel(kStruckShot, x, y) == 0x777777u;
  EXPECT_TRUE(struck) << "the cups' line struck through";
}

// Above the comic's right panel: the room's wall until the level ends, then the comic's black.
constexpr int kWallX = 900, kWallY = 100;

bool ShowsTheRoom(const GameRun& game, int frame) {
  const uint32_t pixel = game.Pixel(frame, kWallX, kWallY);
  return pixel != kMissing && !Near(kBlack, pixel);
}

void ExpectTheComicSkipped(const GameRun& game) {
  // The comic's frames count from the level's end, which the level's input decides.
  int comicStart = -1;
  for (int frame = kComicStart - kEndWindow + 1; frame <= kComicStart + kEndWindow && comicStart < 0; ++frame)
    if (ShowsTheRoom(game, frame - 1) && Near(kBlack, game.Pixel(frame, kWallX, kWallY))) comicStart = frame;
  ASSERT_EQ(kComicStart, comicStart) << "the level now ends elsewhere: the comic's key and pictures count from "
                                        "the first frame without the room";
  // Panels 300 x 420 at x 192, 512 and 832, y 384, each sliding 80 px in from the right and
  // fading in over 0.8 s from 0.3, 1.7 and 3.1 s. At 2 s the first is in place: its moon, drawn at
  // (215, 80) in the picture, is at (257, 254), 80 px left of where it started; the third is not
  // there yet.
  EXPECT_TRUE(Near(0xFFF5D1, game.Pixel(kComicShot, 257, 254))) << "the first panel's moon at 2 s";
  EXPECT_TRUE(Near(kBlack, game.Pixel(kComicShot, 832, 384))) << "no third panel at 2 s";
  EXPECT_TRUE(Near(0xFFF5D1, game.Pixel(kComicKey - 1, 257, 254))) << "the comic until the key";
  EXPECT_TRUE(Near(kBlack, game.Pixel(kComicKey, 257, 254))) << "and gone with it, 3 s before its end";
}

// The rows of a picture with near-white pixels about the middle, from `top` to `bottom` inclusive:
// the credits' headings are drawn fully opaque, their names at 230 / 255.
int WhiteRows(const GameRun::Picture& picture, int top, int bottom) {
  int rows = 0;
  for (int y = top; y <= bottom; ++y) {
    bool white = false;
    for (int x = 312; x < 712 && !white; ++x) white = Near(0xFFFFFF, picture.At(x, y));
    rows += white;
  }
  return rows;
}

void ExpectTheCredits(const GameRun& game) {
  // The credits come with the key; the first heading's line is at X - 300 + offset + 120, with
  // X = 512 and the offset going from 0 at 40 px/s upwards: 2 s (118 frames) later it is at 251.8.
  // The 40 px font draws down from the line.
  constexpr int kLine = int(512 - 300 + 120 - 40 * kFrameTime * Frames(2));
  const GameRun::Picture credits = game.Screenshot(kCreditsShot);
  EXPECT_LT(0, WhiteRows(credits, kLine, kLine + 40)) << "the heading on its line";
  EXPECT_EQ(0, WhiteRows(credits, kLine - 40, kLine - 1)) << "nothing white above it";
  EXPECT_EQ(0, WhiteRows(credits, kLine + 41, kLine + 80)) << "nor below";
  // The program ends 10 s after the credits began.
  EXPECT_NE(kMissing, game.Pixel(kLastFrame, 0, 0));
  EXPECT_EQ(kMissing, game.Pixel(kLastFrame + 1, 0, 0));
}

TEST(FirstEpisodeRun, FromAnEmptyDataFolderToTheEndOfTheCredits) {
  GameRun game;
  // A second more than the credits need: a comic that ran its whole 6 s would reach the limit.
  ASSERT_EQ(0, game.Run(Input(), Screenshots(), kLastFrame + 60)) << game.ErrorOutput();
  const std::vector<std::string> entries = game.LastRunEntries();
  EXPECT_EQ((std::vector<std::string>{"Lua: ScreenDidFinish logo", "Lua: ScreenDidFinish intro",
                                      "Lua: ScreenDidFinish load", "Lua: ScreenDidFinish newplayer",
                                      "Lua: ScreenDidFinish Level1", "Lua: ScreenDidFinish comic"}),
            Lines(entries, "Lua: ScreenDidFinish"));
  EXPECT_EQ(std::vector<std::string>{"Lua: ComicScreen true"}, Lines(entries, "Lua: ComicScreen"));
  EXPECT_EQ(std::vector<std::string>{"Lua: NewPlayer Ann"}, Lines(entries, "Lua: NewPlayer"));
  EXPECT_EQ(std::vector<std::string>{}, Lines(entries, "Lua error"));
  ExpectTheStartUpScreens(game);
  ExpectTheLevelPlayed(game, entries);
  ExpectTheComicSkipped(game);
  ExpectTheCredits(game);

  const std::string state = game.ReadData("data/Ann_state.xml");
  const size_t at = state.find("HintTimer\" Value=\"");
  ASSERT_NE(std::string::npos, at);
  const float hintTimer = std::strtof(state.c_str() + at + 18, nullptr);
  EXPECT_LT(0.0f, hintTimer);
  EXPECT_GT(30.0f, hintTimer);

  // Ann again, through the players screen: the hint is not due yet.
  const std::string second = testsupport::PastTheLoadingScreen() + Click(470, 512, 272) + Click(490, 232, 660) +
                             Click(540, 512, 440) + Click(580, 960, 720);
  EXPECT_EQ(2, game.Run(second, "", 640));
  const std::vector<std::string> again = game.LastRunEntries();
  EXPECT_EQ(1u, Lines(again, "Lua: PanelOnButtonPress Hint").size());
  EXPECT_EQ(0u, Lines(again, "Lua: PlayHintComposition").size());
}

}  // namespace
