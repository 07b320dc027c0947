// Player profiles on disk: what a save and the next run's load keep, how names become file names
// inside the profiles folder and nowhere else, and what a damaged file costs (it is set aside).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "GameManagerFixture.h"
#include "XmlCharacters.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "src/Base/GameManager/PlayerFileName.h"

namespace {

using Tamberin::CGameManager;
using Tamberin::SPlayer;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

class ProfilesTest : public testsupport::GameManagerFixture {
 protected:
  // Adds the players (each remembering its own name in its game state) and saves.
  void SaveProfiles(const std::vector<std::string>& names, const std::string& current) {
    for (const std::string& name : names) {
      ASSERT_TRUE(manager->AddPlayer(name)) << name;
      manager->GetLastPlayer()->gameState.AddState("who", name);
    }
    manager->SetCurrPlayer(current);
    manager->SavePlayers();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const SPlayer* player : manager->GetPlayers()) names.push_back(player->name);
    return names;
  }
  std::string CurrentName() const { return manager->GetCurrPlayer() ? manager->GetCurrPlayer()->name : "(none)"; }
  std::set<std::string> DataEntries() const {
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(DataFile("")))
      entries.insert(entry.path().filename().string());
    return entries;
  }
  // Each player's game state still names its own player.
  void ExpectOwnStates() {
    for (SPlayer* player : manager->GetPlayers()) {
      ASSERT_TRUE(player->gameState.HasState("who")) << player->name;
      EXPECT_EQ(player->name, player->gameState.GetState("who").Get(0));
    }
  }
  std::string Log() const { return ReadBytes(folder / "Log.html"); }
  void ExpectDefaultsApplied() {
    EXPECT_EQ(nullptr, manager->GetCurrPlayer());
    EXPECT_FLOAT_EQ(0.5f, engine->GetAudioManager()->GetMusicVolume());
    EXPECT_FLOAT_EQ(0.5f, engine->GetAudioManager()->GetSoundVolume());
    EXPECT_TRUE(Application()->IsFullScreen());
  }
};

TEST_F(ProfilesTest, ANewRunFindsTheListTheCurrentPlayerAndThePreferences) {
  SaveProfiles({"Ann", "Bob", "Cy"}, "Bob");
  manager->GetPlayer("Ann")->preferences = {0.8f, 0.25f, false, true};
  manager->SetMusicVolume(0.3f);
  manager->SavePlayers();

  Restart();
  EXPECT_EQ((std::vector<std::string>{"Ann", "Bob", "Cy"}), Names());
  EXPECT_EQ("Bob", CurrentName());
  EXPECT_EQ("", manager->GetLastPlayersLoadResult());
  ExpectOwnStates();
  const Tamberin::SPreferences& ann = manager->GetPlayer("Ann")->preferences;
  EXPECT_FLOAT_EQ(0.8f, ann.musicVolume);
  EXPECT_FLOAT_EQ(0.25f, ann.soundVolume);
  EXPECT_FALSE(ann.fullScreen);
  EXPECT_TRUE(ann.customCursor);
  EXPECT_NE(std::string::npos, ReadBytes(DataFile("Ann_state.xml")).find("<MusicVolume>0.8</MusicVolume>"));
  EXPECT_NE(std::string::npos, ReadBytes(DataFile("Ann_state.xml")).find("<Fullscreen>0</Fullscreen>"));
  EXPECT_FLOAT_EQ(0.3f, manager->GetMusicVolume());
  EXPECT_FLOAT_EQ(0.3f, engine->GetAudioManager()->GetMusicVolume());
}

TEST_F(ProfilesTest, EveryNameKeepsAFileOfItsOwnInsideTheDataFolder) {
  struct Case {
    std::string name;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"&", "&_state.xml"},
      {"<", "<_state.xml"},
      {"\"", "\"_state.xml"},
      {"J\xE4ger", "J\xE4ger_state.xml"},
      {"a/b", "a%2Fb_state.xml"},
      {"..", ".._state.xml"},
      {"x%2Fy", "x%252Fy_state.xml"},
      {"c:\\d", "c%3A%5Cd_state.xml"},
      {"tab\there", "tab%09here_state.xml"},
      {"Bob", "Bob_state.xml"},
      {"bob", "bob_state.xml"},
  };
  std::vector<std::string> names;
  std::set<std::string> files = {"users.xml"};
  for (const Case& c : cases) {
    names.push_back(c.name);
    files.insert(c.file);
  }
  SaveProfiles(names, "bob");
  EXPECT_EQ(files, DataEntries());

  Restart();
  EXPECT_EQ(names, Names());
  EXPECT_EQ("bob", CurrentName());
  EXPECT_EQ("", manager->GetLastPlayersLoadResult());
  ExpectOwnStates();
}

TEST_F(ProfilesTest, LookUpIgnoresLetterCaseWhileAddAndDeleteDoNot) {
  SaveProfiles({"Bob", "Ann"}, "Ann");
  EXPECT_EQ("Bob", manager->GetPlayer("BOB")->name);
  EXPECT_EQ(nullptr, manager->GetPlayer("Bo"));
  EXPECT_FALSE(manager->AddPlayer("Bob"));
  EXPECT_FALSE(manager->DeletePlayer("bob"));
  EXPECT_TRUE(manager->AddPlayer("bob"));
  EXPECT_EQ("Bob", manager->GetPlayer("bob")->name);
  EXPECT_EQ("bob", manager->GetLastPlayer()->name);
  // Unknown names leave the current player as it was; the empty one leaves none.
  EXPECT_FALSE(manager->SetCurrPlayer("Nobody"));
  EXPECT_EQ("Ann", CurrentName());
  EXPECT_FALSE(manager->SetCurrPlayer("Bob"));
  EXPECT_EQ("Bob", CurrentName());
  EXPECT_FALSE(manager->SetCurrPlayer(""));
  EXPECT_EQ("(none)", CurrentName());
}

TEST_F(ProfilesTest, ANameTooLongForAFileIsRefusedAndCorruptedOnLoad) {
  const std::string longest(Tamberin::kMaxPlayerFileName - std::string("_state.xml").size(), 'n');
  const std::string tooLong = longest + "n";
  EXPECT_FALSE(manager->AddPlayer(tooLong));
  EXPECT_EQ(0, manager->GetProfilesCount());
  SaveProfiles({"Ann", longest}, "Ann");

  // Listed by a profiles file of a valid checksum all the same.
  Tamberin::XMLDocument document("Players");
  auto profiles = std::make_shared<Tamberin::XMLElement>("Profiles");
  for (const std::string& name : {tooLong, std::string("Ann"), longest}) {
    auto player = std::make_shared<Tamberin::XMLElement>("Player");
    player->AddAttribute("Name", name);
    profiles->AddElementRef(player);
  }
  auto checksum = std::make_shared<Tamberin::XMLElement>("Checksum");
  checksum->AddAttribute("Value", std::to_string(CGameManager::ComputeElementChecksum(profiles)));
  document.GetRoot()->AddElementRef(profiles);
  document.GetRoot()->AddElementRef(checksum);
  ASSERT_TRUE(document.Save(DataFile("users.xml")));

  Restart();
  EXPECT_EQ((std::vector<std::string>{"Ann", longest}), Names());
  EXPECT_EQ("profile corrupted:" + tooLong, manager->GetLastPlayersLoadResult());
  ExpectOwnStates();
}

TEST_F(ProfilesTest, ADamagedProfilesFileGivesNoProfilesTheDefaultsAndIsSetAside) {
  struct Case {
    const char* what;
    std::string (*damage)(std::string bytes);
  };
  const Case cases[] = {
      {"a name edited by hand",
       [](std::string bytes) { return bytes.replace(bytes.find("Name=\"Ann\""), 10, "Name=\"Anna\""); }},
      // Passes the check (no element, no checksum) but holds no profiles.
      {"neither profiles nor checksum", [](std::string) { return std::string("<Players/>"); }},
      {"no XML", [](std::string bytes) { return bytes.erase(0, 1); }},
  };
  int damaged = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(manager->AddPlayer("Ann"));
    manager->SetCurrPlayer("Ann");
    manager->SetMusicVolume(0.8f);
    manager->SetSoundVolume(0.25f);
    manager->SetFullScreen(false);
    manager->SavePlayers();
    const std::string bytes = c.damage(ReadBytes(DataFile("users.xml")));
    WriteBytes(DataFile("users.xml"), bytes);

    Restart();
    EXPECT_EQ(0, manager->GetProfilesCount());
    EXPECT_EQ("profiles list corrupted", manager->GetLastPlayersLoadResult());
    ExpectDefaultsApplied();
    EXPECT_FALSE(std::filesystem::exists(DataFile("users.xml")));
    const std::string aside = damaged == 0 ? "users.xml.bad" : "users.xml.bad." + std::to_string(damaged);
    EXPECT_EQ(bytes, ReadBytes(DataFile(aside)));
    ++damaged;
  }
}

TEST_F(ProfilesTest, ADamagedStateFileCostsOnlyItsProfileAndIsSetAside) {
  struct Case {
    const char* player;
    void (*damage)(const std::string& path);
    std::vector<std::string> left;
    const char* current;
  };
  const Case cases[] = {
      {"Ann",
       [](const std::string& path) {
         std::string bytes = ReadBytes(path);
         WriteBytes(path, bytes.replace(bytes.find("Value=\"Ann\""), 11, "Value=\"Eve\""));
       },
       {"Bob", "Cy"},
       "Bob"},
      {"Cy", [](const std::string& path) { WriteBytes(path, "<GameState><Data>"); }, {"Ann", "Bob"}, "Ann"},
      {"Bob", [](const std::string& path) { std::filesystem::remove(path); }, {"Ann", "Cy"}, "Ann"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    std::filesystem::remove_all(DataFile(""));
    Restart();
    SaveProfiles({"Ann", "Bob", "Cy"}, "Ann");
    const std::string path = DataFile(std::string(c.player) + "_state.xml");
    c.damage(path);
    const bool present = std::filesystem::exists(path);
    const std::string damaged = ReadBytes(path);

    Restart();
    EXPECT_EQ(c.left, Names());
    EXPECT_EQ(c.current, CurrentName());
    EXPECT_EQ(std::string("profile corrupted:") + c.player, manager->GetLastPlayersLoadResult());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(present, std::filesystem::exists(path + ".bad"));
    EXPECT_EQ(damaged, ReadBytes(path + ".bad"));
    // The paths as the platform writes them, not as the game joined them.
    if (present) {
      EXPECT_NE(std::string::npos,
                Log().find("The state file " + path + " is damaged; it is kept as " + path + ".bad."));
    }
    ExpectOwnStates();
  }
}

TEST_F(ProfilesTest, DeletingTheCurrentPlayerMakesTheLastCurrentAndKeepsTheRecordForLua) {
  SaveProfiles({"Ann", "Bob", "Cy"}, "Bob");
  Tamberin::CScriptManager::Instance()->SetGlobal("held", manager->GetPlayer("Bob"));
  EXPECT_TRUE(manager->DeletePlayer("Bob"));
  EXPECT_FALSE(manager->DeletePlayer("Bob"));
  EXPECT_EQ("Cy", CurrentName());
  EXPECT_EQ((std::vector<std::string>{"Ann", "Cy"}), Names());
  EXPECT_FALSE(std::filesystem::exists(DataFile("Bob_state.xml")));
  RunLua("record(held.name, held.gameState:HasState('who'))");
  EXPECT_EQ((std::vector<std::string>{"Bob true"}), Recorded());

  // Not deleting the current player leaves it current; deleting the last one leaves none.
  EXPECT_TRUE(manager->DeletePlayer("Ann"));
  EXPECT_EQ("Cy", CurrentName());
  EXPECT_TRUE(manager->DeletePlayer("Cy"));
  EXPECT_EQ("(none)", CurrentName());

  // The manager goes without saving anything, so the deleted profiles' files stay gone.
  RunLua("held = nil");
  CGameManager::DestroyInstance();
  EXPECT_EQ((std::set<std::string>{"users.xml"}), DataEntries());
}

// The profiles file is lost and the player types the same name again: the name starts afresh,
// and the progress found under it is moved aside as a damaged file is, not deleted.
TEST_F(ProfilesTest, AddingAPlayerSetsAsideAStateFileLeftUnderItsName) {
  SaveProfiles({"Ann", "Bob"}, "Ann");
  const std::string saved = ReadBytes(DataFile("Ann_state.xml"));
  ASSERT_NE(std::string::npos, saved.find("Value=\"Ann\"")) << "Ann's progress is on disk";
  std::filesystem::remove(DataFile("users.xml"));
  std::filesystem::create_directory(DataFile("users.xml"));
  Restart();
  ASSERT_EQ(0, manager->GetProfilesCount());

  ASSERT_TRUE(manager->AddPlayer("Ann"));
  EXPECT_FALSE(manager->GetPlayer("Ann")->gameState.HasState("who"));
  EXPECT_FALSE(std::filesystem::exists(DataFile("Ann_state.xml")));
  EXPECT_EQ(saved, ReadBytes(DataFile("Ann_state.xml.bad")));
  EXPECT_NE(std::string::npos, Log().find("Ann_state.xml belongs to no profile; it is kept as "));
  EXPECT_EQ((std::set<std::string>{"Ann_state.xml.bad", "Bob_state.xml", "users.xml"}), DataEntries());
}

// A comment's end is looked for after its whole opener: "<!-->" and "<!--->" open comments that
// run on past the element closing behind them, so such a file nests deeper than the reader takes.
TEST_F(ProfilesTest, CommentsThatNestElementsPastTheLimitCountAsDamage) {
  for (const std::string opener : {"<!-->", "<!--->"}) {
    SCOPED_TRACE(opener);
    std::string deep;
    for (int i = 0; i < 60000; ++i) deep += "<a>" + opener + "</a>-->";
    std::filesystem::remove_all(DataFile(""));
    Restart();
    SaveProfiles({"Ann", "Bob"}, "Ann");

    WriteBytes(DataFile("Ann_state.xml"), "<GameState>" + deep + "</GameState>");
    Restart();
    EXPECT_EQ((std::vector<std::string>{"Bob"}), Names());
    EXPECT_EQ("profile corrupted:Ann", manager->GetLastPlayersLoadResult());
    EXPECT_EQ("<GameState>" + deep + "</GameState>", ReadBytes(DataFile("Ann_state.xml.bad")));

    WriteBytes(DataFile("users.xml"), "<Players>" + deep + "</Players>");
    Restart();
    EXPECT_EQ(0, manager->GetProfilesCount());
    EXPECT_EQ("profiles list corrupted", manager->GetLastPlayersLoadResult());
    EXPECT_EQ("<Players>" + deep + "</Players>", ReadBytes(DataFile("users.xml.bad")));
  }
}

// A name the profiles file cannot give back as it was would cost its own profile, or every
// profile, at the next start: it is refused as a name too long for a file is.
TEST_F(ProfilesTest, NamesThatWouldNotReadBackAreRefused) {
  SaveProfiles({"Ann"}, "Ann");
  const std::string refused[] = {std::string("A\0B", 3), "A\x81", "\x8D", "x\x8F", "\x90y", "A\x9D" "B"};
  for (const std::string& name : refused) EXPECT_FALSE(manager->AddPlayer(name)) << name;
  EXPECT_NE(std::string::npos, Log().find("A player name holding a zero byte"));
  // Their neighbours in the code page are letters like any other.
  SaveProfiles({"\x80uro", "\x8E", "Bell\x07"}, "Ann");
  Restart();
  EXPECT_EQ((std::vector<std::string>{"Ann", "\x80uro", "\x8E", "Bell\x07"}), Names());
  EXPECT_EQ("", manager->GetLastPlayersLoadResult());
  ExpectOwnStates();
}

// A value a script stores can make a file larger than the reader takes; such a file would be set
// aside at the next start, and the profile dropped. It is not written: the last one stays.
TEST_F(ProfilesTest, AStateFileTooLargeToReadBackIsNotSavedAndTheLastOneStays) {
  SaveProfiles({"Ann", "Bob"}, "Ann");
  const std::string annBefore = ReadBytes(DataFile("Ann_state.xml"));
  // Each control byte takes three in the file.
  manager->GetPlayer("Ann")->gameState.SetState("big", std::string(6u << 20, '\x01'));
  manager->GetPlayer("Bob")->gameState.SetState("round", "2");
  manager->SavePlayers();
  EXPECT_EQ(annBefore, ReadBytes(DataFile("Ann_state.xml")));
  EXPECT_NE(std::string::npos, Log().find("Ann_state.xml: it would take"));

  Restart();
  EXPECT_EQ((std::vector<std::string>{"Ann", "Bob"}), Names());
  EXPECT_EQ("", manager->GetLastPlayersLoadResult());
  ExpectOwnStates();
  EXPECT_FALSE(manager->GetPlayer("Ann")->gameState.HasState("big"));
  EXPECT_EQ("2", manager->GetPlayer("Bob")->gameState.GetState("round").Get(0));
}

// A script that saves a game state over a player's file (the player's own state to the path it
// gives, another player's state, or one the script made on that file and let go) leaves a file the
// next start reads as that player's, with the preferences it held.
TEST_F(ProfilesTest, AScriptsSaveOverAPlayersFileKeepsTheProfile) {
  struct Case {
    const char* what;
    const char* chunk;
    const char* saved;
  };
  const Case cases[] = {
      {"own state, own path",
       "local g = GM:GetPlayer('Ann').gameState g:AddState('script', 'own') record(g:Save(g:GetPath()))", "own"},
      {"another player's state",
       "local g = GM:GetPlayer('Bob').gameState g:AddState('script', 'Bob\\'s')\n"
       "record(g:Save(GM:GetPlayer('Ann').gameState:GetPath()))",
       "Bob's"},
      {"a state made on the file",
       "local g = CGameState(GM:GetPlayer('Ann').gameState:GetPath()) g:AddState('script', 'made')\n"
       "g = nil collectgarbage() collectgarbage() record(true)",
       "made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(DataFile(""));
    Restart();
    SaveProfiles({"Ann", "Bob"}, "Ann");
    manager->GetPlayer("Ann")->preferences = {0.8f, 0.25f, false, true};
    manager->SavePlayers();
    RunLua("calls = {}");
    RunLua(c.chunk);
    EXPECT_EQ((std::vector<std::string>{"true"}), Recorded());

    Restart();
    EXPECT_EQ((std::vector<std::string>{"Ann", "Bob"}), Names());
    EXPECT_EQ("Ann", CurrentName());
    EXPECT_EQ("", manager->GetLastPlayersLoadResult());
    EXPECT_FALSE(std::filesystem::exists(DataFile("Ann_state.xml.bad")));
    SPlayer* ann = manager->GetPlayer("Ann");
    ASSERT_NE(nullptr, ann);
    ASSERT_TRUE(ann->gameState.HasState("script"));
    EXPECT_EQ(c.saved, ann->gameState.GetState("script").Get(0));
    EXPECT_FLOAT_EQ(0.8f, ann->preferences.musicVolume);
    EXPECT_FALSE(ann->preferences.fullScreen);
  }
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

// XML 1.0 holds no control character but tab, line feed and carriage return, not even as a
// reference: the files stay ones other XML tools read, and the characters come back.
TEST_F(ProfilesTest, ControlCharactersInNamesAndValuesLeaveFilesOtherToolsRead) {
  std::string controls;
  for (int c = 1; c < 0x20; ++c) controls += char(c);
  SaveProfiles({"Bell\x07", "Ann"}, "Bell\x07");
  manager->GetPlayer("Ann")->gameState.SetState("controls", controls);
  manager->SavePlayers();
  for (const char* file : {"users.xml", "Ann_state.xml", "Bell%07_state.xml"})
    EXPECT_EQ("", testsupport::XmlCharacterFault(DataFile(file))) << file;

  Restart();
  EXPECT_EQ((std::vector<std::string>{"Bell\x07", "Ann"}), Names());
  EXPECT_EQ("Bell\x07", CurrentName());
  EXPECT_EQ("", manager->GetLastPlayersLoadResult());
  EXPECT_EQ(controls, manager->GetPlayer("Ann")->gameState.GetState("controls").Get(0));
}

// Files saved while those control characters were still written as references keep their
// profiles: the checksums were taken over that text.
TEST_F(ProfilesTest, FilesSavedWithControlCharacterReferencesStillRead) {
  std::filesystem::create_directories(DataFile(""));
  WriteBytes(DataFile("users.xml"),
             "<Players>\n    <Profiles CurrentPlayer=\"Bell&#x07;\">\n        <Player Name=\"Bell&#x07;\"/>\n"
             "        <Player Name=\"Ann\"/>\n    </Profiles>\n    <Checksum Value=\"8203\"/>\n</Players>");
  WriteBytes(DataFile("Ann_state.xml"),
             "<GameState>\n    <Data>\n        <Tags>\n            <Tag Name=\"Default\">\n"
             "                <State Name=\"controls\" Value=\"a&#x01;b\"/>\n            </Tag>\n        </Tags>\n"
             "    </Data>\n    <Checksum Value=\"8788\"/>\n</GameState>");
  WriteBytes(DataFile("Bell%07_state.xml"),
             "<GameState>\n    <Data>\n        <Tags/>\n    </Data>\n    <Checksum Value=\"1763\"/>\n</GameState>");
  Restart();
  EXPECT_EQ((std::vector<std::string>{"Bell\x07", "Ann"}), Names());
  EXPECT_EQ("Bell\x07", CurrentName());
  EXPECT_EQ("", manager->GetLastPlayersLoadResult());
  EXPECT_EQ("a\x01" "b", manager->GetPlayer("Ann")->gameState.GetState("controls").Get(0));
}

TEST_F(ProfilesTest, NoNameAndNoLinkReachesAFileOutsideTheDataFolder) {
  const std::string sentinel = folder / "outside_state.xml";
  WriteBytes(sentinel, "keep");
  std::filesystem::create_directories(DataFile(""));
  std::filesystem::create_symlink(sentinel, DataFile("Eve_state.xml"));
  const std::vector<std::string> names = {"../outside", "..\\outside", "/outside", "Eve"};
  SaveProfiles(names, "Eve");
  EXPECT_EQ("keep", ReadBytes(sentinel));
  EXPECT_FALSE(std::filesystem::is_symlink(DataFile("Eve_state.xml")));
  EXPECT_TRUE(std::filesystem::is_symlink(DataFile("Eve_state.xml.bad"))) << "the link found there is set aside";

  // A link put in a state file's place counts as a damaged file: the link itself is set aside.
  std::filesystem::remove(DataFile("Eve_state.xml"));
  std::filesystem::create_symlink(sentinel, DataFile("Eve_state.xml"));
  Restart();
  EXPECT_EQ("profile corrupted:Eve", manager->GetLastPlayersLoadResult());
  EXPECT_TRUE(std::filesystem::is_symlink(DataFile("Eve_state.xml.bad.1")));
  for (const std::string& name : names) manager->DeletePlayer(name);
  EXPECT_EQ(0, manager->GetProfilesCount());
  EXPECT_EQ("keep", ReadBytes(sentinel));
  EXPECT_EQ((std::set<std::string>{"Eve_state.xml.bad", "Eve_state.xml.bad.1", "users.xml"}), DataEntries());
}

}  // namespace
