// The demo level in the real program, headless, as a player plays it: from the menu into the
// room, a click on empty floor, the cups, the hint, the key taken to the chest and the coin that
// comes out, until the level ends the program; then a second start whose hint still waits.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

#include "GameRun.h"

namespace {

std::string Key(int frame, int vk, const std::string& character) {
  return std::to_string(frame) + " key " + std::to_string(vk) + " " + character + "\n" + std::to_string(frame + 1) +
         " keyup " + std::to_string(vk) + "\n";
}

// The mouse arrives, and five frames later the left button goes down for two frames.
std::string Click(int frame, int x, int y) {
  return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(frame + 5) + " down 1\n" + std::to_string(frame + 7) + " up 1\n";
}

// Past the logo, the intro and the loading screen (see the start-up flow's test).
const std::string kStartUp = Key(230, 32, "32") + Key(420, 32, "32");
constexpr int kPlayFrame = 520;
// The level is loaded at frame 525; the clicks below count from there.
constexpr int kLevel = 530;

// The entries in this order, others between them allowed.
::testing::AssertionResult InOrder(const std::vector<std::string>& entries, const std::vector<std::string>& expected) {
  auto at = entries.begin();
  for (const std::string& entry : expected) {
    at = std::find(at, entries.end(), entry);
    if (at == entries.end()) return ::testing::AssertionFailure() << "missing or out of order: " << entry;
  }
  return ::testing::AssertionSuccess();
}

// Entries that hold the text.
int Count(const std::vector<std::string>& entries, const std::string& text) {
  return int(std::count_if(entries.begin(), entries.end(),
                           [&](const std::string& entry) { return entry.find(text) != std::string::npos; }));
}

// A committed picture's pixel as 0xRRGGBB.
uint32_t PicturePixel(const std::string& file, int x, int y) {
  int width = 0, height = 0, channels = 0;
  const std::string path = testsupport::GameRunOptions::ContentRoot() + "/" + file;
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) return 0xFF000000u;
  const unsigned char* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
  const uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  stbi_image_free(pixels);
  return rgb;
}

::testing::AssertionResult Near(uint32_t expected, uint32_t pixel) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int(expected >> shift & 0xFF) - int(pixel >> shift & 0xFF)) > 8)
      return ::testing::AssertionFailure() << std::hex << pixel << " instead of " << expected;
  return ::testing::AssertionSuccess();
}

TEST(LevelRunTest, ThePlayerFindsEverythingAndTheComicAndCreditsEndTheProgram) {
  testsupport::GameRun game;
  std::string input = kStartUp + Key(440, 65, "A") + Key(443, 78, "n") + Key(446, 78, "n") + Key(450, 13, "13") +
                      Click(kPlayFrame, 512, 440);
  // The coin's place while the coin is in the chest, cup1, the hint, the key, its icon beside the
  // panel, the chest, cup2, and the coin, found 20 frames after cup2, long before cup2 arrives.
  const std::pair<int, std::pair<int, int>> clicks[] = {
      {20, {300, 612}}, {40, {430, 442}}, {200, {960, 720}}, {240, {880, 570}},
      {280, {60, 620}}, {320, {170, 560}}, {360, {200, 224}}, {380, {300, 612}}};
  for (const auto& [frame, at] : clicks) input += Click(kLevel + frame, at.first, at.second);
  // The comic plays its 6 s, the credits 10 s, then the program ends by itself.
  ASSERT_EQ(0, game.Run(input, "560,830,870,1010", 2600));
  const std::vector<std::string> entries = game.LastRunEntries();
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
  EXPECT_EQ(0, Count(entries, "Lua error"));

  // Beside the mouse's arrow, which points at the place clicked.
  const char kRoom[] = "data/Texture/Scenes/Level1/room.png";
  EXPECT_TRUE(Near(PicturePixel(kRoom, 294, 606), game.Pixel(560, 294, 606))) << "the floor where the coin will be";
  EXPECT_TRUE(Near(PicturePixel("data/Texture/Scenes/Level1/coin.png", 14, 14), game.Pixel(870, 294, 606)))
      << "the coin out of the chest";
  EXPECT_TRUE(Near(PicturePixel(kRoom, 424, 436), game.Pixel(830, 424, 436))) << "the table where cup1 stood";
  // The cups' line is the first on the left part, 15 pixels above its middle (720); struck once
  // cup2 arrives, until the coin's arrival ends the level.
  bool struck = false;
  for (int y : {704, 705, 706})
    for (int x : {120, 128, 136}) struck = struck || game.Pixel(1010, x, y) == 0x777777u;
  EXPECT_TRUE(struck) << "the cups' line struck through";

  const std::string state = game.ReadData("data/Ann_state.xml");
  const size_t at = state.find("HintTimer\" Value=\"");
  ASSERT_NE(std::string::npos, at);
  const float hintTimer = std::strtof(state.c_str() + at + 18, nullptr);
  EXPECT_LT(0.0f, hintTimer);
  EXPECT_GT(30.0f, hintTimer);

  // Ann again, through the players screen: the hint is not due yet.
  const std::string second = kStartUp + Click(470, 512, 272) + Click(490, 232, 660) + Click(540, 512, 440) +
                             Click(580, 960, 720);
  EXPECT_EQ(2, game.Run(second, "", 640));
  const std::vector<std::string> again = game.LastRunEntries();
  EXPECT_EQ(1, Count(again, "Lua: PanelOnButtonPress Hint"));
  EXPECT_EQ(0, Count(again, "Lua: PlayHintComposition"));
}

}  // namespace
