// The demo level in the real program, headless, as a player plays it in the first start (see
// FirstEpisode): from the menu into the room, a click on empty floor, the cups, the hint, the key
// taken to the chest and the coin that comes out, until the level gives way to the comic; then a
// second start whose hint still waits.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

#include "FirstEpisode.h"
#include "GameInput.h"
#include "ScreenColours.h"

namespace {

using testsupport::Click;
using testsupport::FirstEpisode;
using testsupport::Near;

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

TEST(LevelRunTest, ThePlayerFindsEverythingAndTheComicAndCreditsEndTheProgram) {
  const testsupport::GameRun& game = FirstEpisode::Run();
  ASSERT_EQ(0, FirstEpisode::ExitStatus()) << game.ErrorOutput();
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

  // Beside the mouse's arrow, which points at the place clicked.
  const char kRoom[] = "data/Texture/Scenes/Level1/room.png";
  EXPECT_TRUE(Near(PicturePixel(kRoom, 294, 606), game.Pixel(FirstEpisode::kFloorShot, 294, 606)))
      << "the floor where the coin will be";
  EXPECT_TRUE(Near(PicturePixel("data/Texture/Scenes/Level1/coin.png", 14, 14),
                   game.Pixel(FirstEpisode::kCoinShot, 294, 606)))
      << "the coin out of the chest";
  EXPECT_TRUE(Near(PicturePixel(kRoom, 424, 436), game.Pixel(FirstEpisode::kTableShot, 424, 436)))
      << "the table where cup1 stood";
  // The cups' line is the first on the left part, 15 pixels above its middle (720); struck once
  // cup2 arrives, until the coin's arrival ends the level.
  bool struck = false;
  for (int y : {704, 705, 706})
    for (int x : {120, 128, 136}) struck = struck || game.Pixel(FirstEpisode::kStruckShot, x, y) == 0x777777u;
  EXPECT_TRUE(struck) << "the cups' line struck through";

  const std::string state = game.ReadData("data/Ann_state.xml");
  const size_t at = state.find("HintTimer\" Value=\"");
  ASSERT_NE(std::string::npos, at);
  const float hintTimer = std::strtof(state.c_str() + at + 18, nullptr);
  EXPECT_LT(0.0f, hintTimer);
  EXPECT_GT(30.0f, hintTimer);

  // Ann again, through the players screen: the hint is not due yet.
  testsupport::GameRun again;
  again.CopyDataFrom(game);
  const std::string second = FirstEpisode::StartUp() + Click(470, 512, 272) + Click(490, 232, 660) +
                             Click(540, 512, 440) + Click(580, 960, 720);
  EXPECT_EQ(2, again.Run(second, "", 640));
  const std::vector<std::string> entriesAgain = again.LastRunEntries();
  EXPECT_EQ(1, Count(entriesAgain, "Lua: PanelOnButtonPress Hint"));
  EXPECT_EQ(0, Count(entriesAgain, "Lua: PlayHintComposition"));
}

}  // namespace
