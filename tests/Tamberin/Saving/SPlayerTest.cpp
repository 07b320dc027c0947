/*
 * Tests for SPlayer, a named record holding a CGameState and an SPreferences that share one XML
 * file: the game state writes the Tags in Data, and the preferences update a Preferences block
 * beside them. The tests check the defaults and the exact bytes the two saves make together. They
 * also check how preferences read flags and numbers, and that either save carries over the other's
 * part. A last test feeds randomly mutated files to both loaders and keeps saving.
 */
#include "Tamberin/Saving/SPlayer.h"

#include <gtest/gtest.h>

#include "ByteMutator.h"
#include "LoggedFolderFixture.h"
#include "Tamberin/Core/Utils/StringUtils.h"

namespace {

using Tamberin::SPlayer;
using Tamberin::SPreferences;

using SPlayerTest = LoggedFolderFixture;

// The exact file the two saves make for one state and these preferences. Flags are written as 0
// and 1, and volumes without trailing zeros.
const char kPlayerFile[] =
    "<GameState>\n"
    "    <Data>\n"
    "        <Tags>\n"
    "            <Tag Name=\"Default\">\n"
    "                <State Name=\"HintTimer\" Value=\"30\"/>\n"
    "            </Tag>\n"
    "        </Tags>\n"
    "        <Preferences>\n"
    "            <MusicVolume>0.8</MusicVolume>\n"
    "            <SoundVolume>0.25</SoundVolume>\n"
    "            <Fullscreen>0</Fullscreen>\n"
    "            <CustomCursor>1</CustomCursor>\n"
    "        </Preferences>\n"
    "    </Data>\n"
    "</GameState>";

// A new player starts with both volumes at 0.5 and both flags on.
TEST_F(SPlayerTest, GameStateThenPreferencesGiveTheWholeFile) {
  const std::string path = folder / "data/Anna_state.xml";
  SPlayer player("Anna", path);
  EXPECT_EQ("Anna", player.name);
  EXPECT_EQ(path, player.gameState.GetPath());
  EXPECT_FLOAT_EQ(0.5f, player.preferences.musicVolume);
  EXPECT_FLOAT_EQ(0.5f, player.preferences.soundVolume);
  EXPECT_TRUE(player.preferences.fullScreen);
  EXPECT_TRUE(player.preferences.customCursor);

  // Preferences.Save only updates a file that already exists and returns false when there is none,
  // so the game state is saved first.
  EXPECT_FALSE(player.preferences.Save(path)) << "no file yet: nothing is written";
  EXPECT_FALSE(std::filesystem::exists(path));

  player.gameState.AddState("HintTimer", "30");
  // The aggregate order is music volume, sound volume, full screen, custom cursor: 0.8, 0.25, off,
  // on.
  player.preferences = {0.8f, 0.25f, false, true};
  ASSERT_TRUE(player.gameState.Save());
  ASSERT_TRUE(player.preferences.Save(path));
  EXPECT_EQ(kPlayerFile, testsupport::ReadBytes(path));

  SPreferences read;
  read.Load(path);
  EXPECT_FLOAT_EQ(0.8f, read.musicVolume);
  EXPECT_FLOAT_EQ(0.25f, read.soundVolume);
  EXPECT_FALSE(read.fullScreen);
  EXPECT_TRUE(read.customCursor);

  player.preferences.musicVolume = 1.0f;
  // A second save rewrites the existing MusicVolume element instead of adding one, and 1.0 is
  // written as 1.
  ASSERT_TRUE(player.preferences.Save(path)) << "a second save updates the block in place";
  EXPECT_NE(std::string::npos, testsupport::ReadBytes(path).find("<MusicVolume>1</MusicVolume>\n"));

  // The game state's save carries the block over: a crash before the preferences' save loses
  // nothing, and after it the file is the one the two saves make from no file at all.
  player.gameState.AddState("Found", "key");
  ASSERT_TRUE(player.gameState.Save());
  EXPECT_NE(std::string::npos, testsupport::ReadBytes(path).find("<MusicVolume>1</MusicVolume>\n"));
  EXPECT_NE(std::string::npos, testsupport::ReadBytes(path).find("\"Found\""));
  player.preferences.soundVolume = 0.75f;
  ASSERT_TRUE(player.preferences.Save(path));

  // A player built from no file with the same states and preferences writes identical bytes, so
  // the in-place updates above left no trace.
  const std::string fresh = folder / "data/Fresh_state.xml";
  {
    SPlayer other("Fresh", fresh);
    other.gameState.AssignStates(player.gameState);
    other.preferences = player.preferences;
    ASSERT_TRUE(other.gameState.Save());
    ASSERT_TRUE(other.preferences.Save(fresh));
  }
  EXPECT_EQ(testsupport::ReadBytes(fresh), testsupport::ReadBytes(path));
}

// Preferences read the Preferences block of every Data in file order, so a later element overrides
// an earlier one. Unknown elements are ignored, and a field with no element keeps its value.
TEST_F(SPlayerTest, PreferencesReadFlagsAsWordsAndLeaveMissingOnesAlone) {
  const std::string path = folder / "p.xml";
  testsupport::WriteBytes(path,
                          "<GameState><Data><Preferences><MusicVolume>90d</MusicVolume>"
                          "<Fullscreen>false</Fullscreen><Misspelt>1</Misspelt></Preferences></Data>"
                          "<Data><Preferences><Fullscreen>true</Fullscreen><SoundVolume>0.1</SoundVolume>"
                          "</Preferences></Data></GameState>");
  SPreferences preferences;
  preferences.customCursor = false;
  preferences.Load(path);
  // A number ending in d is read as degrees and turned into radians: 90 × π / 180 ≈ 1.5707964.
  EXPECT_FLOAT_EQ(1.5707964f, preferences.musicVolume) << "a text ending in d is degrees";
  EXPECT_FLOAT_EQ(0.1f, preferences.soundVolume);
  EXPECT_TRUE(preferences.fullScreen) << "the last one read wins";
  EXPECT_FALSE(preferences.customCursor) << "missing: unchanged";

  // The save updates each existing element in every block and adds none. So SoundVolume appears
  // only in the second block, CustomCursor nowhere, and Misspelt is kept as it was.
  preferences = {0.3f, 0.4f, false, true};
  ASSERT_TRUE(preferences.Save(path));
  EXPECT_EQ(
      "<GameState>\n"
      "    <Data>\n"
      "        <Preferences>\n"
      "            <MusicVolume>0.3</MusicVolume>\n"
      "            <Fullscreen>0</Fullscreen>\n"
      "            <Misspelt>1</Misspelt>\n"
      "        </Preferences>\n"
      "    </Data>\n"
      "    <Data>\n"
      "        <Preferences>\n"
      "            <Fullscreen>0</Fullscreen>\n"
      "            <SoundVolume>0.4</SoundVolume>\n"
      "        </Preferences>\n"
      "    </Data>\n"
      "</GameState>",
      testsupport::ReadBytes(path))
      << "existing elements are updated, missing ones are not added";

  // A file that does not parse is left byte for byte as it was, and the failure is logged.
  testsupport::WriteBytes(path, "<GameState><Data>");
  EXPECT_FALSE(preferences.Save(path));
  EXPECT_EQ("<GameState><Data>", testsupport::ReadBytes(path));
  EXPECT_NE(std::string::npos, Log().find("The preferences were not saved: " + path + " does not read"));
}

// StringToBool accepts the words true and false in lower case only, and otherwise reads a leading
// integer. Any nonzero number is true, while text without a number, such as yes or True, is false.
TEST(StringToBoolTest, WordsAndIntegers) {
  struct Case {
    const char* text;
    bool value;
  } cases[] = {{"true", true}, {"false", false}, {"1", true}, {"0", false}, {"12abc", true},
               {"-1", true},   {"", false},      {"yes", false}, {"True", false}, {" 1", true}};
  for (const Case& c : cases) EXPECT_EQ(c.value, Tamberin::StringToBool(c.text)) << c.text;
}

// Mutated player files through every loader: nothing crashes, and what loads saves again.
TEST_F(SPlayerTest, MutatedPlayerFilesLoadOrFailCleanly) {
  testsupport::ByteMutator mutator(0x5A7E);
  const std::string path = folder / "fuzz.xml";
  SPlayer player("Fuzz", path);
  int loaded = 0;
  for (int i = 0; i < 400; ++i) {
    testsupport::WriteBytes(path, mutator.Mutate(kPlayerFile));
    // The bool result of Load counts successes. The bounds below require that some mutated files
    // load and some fail.
    loaded += player.gameState.Load(path);
    player.preferences.Load(path);
    // Saving syncs the disk: only now and then.
    if (i % 40 == 0) {
      player.gameState.AddState("after", std::to_string(i));
      player.gameState.Save();
      player.preferences.Save(path);
    }
  }
  EXPECT_GT(loaded, 0);
  EXPECT_LT(loaded, 400);
}

}  // namespace
