// Player profiles on disk: what a save and the next run's load keep, how names become file names
// inside the profiles folder and nowhere else, and what a damaged file costs (it is set aside).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "GameManagerFixture.h"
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

TEST_F(ProfilesTest, AddingAPlayerDeletesAStateFileLeftUnderItsName) {
  WriteBytes(DataFile("Ann_state.xml"),
             "<GameState><Data><Tags><Tag Name=\"Default\"><State Name=\"old\" Value=\"1\"/></Tag></Tags></Data></GameState>");
  ASSERT_TRUE(manager->AddPlayer("Ann"));
  EXPECT_FALSE(std::filesystem::exists(DataFile("Ann_state.xml")));
  EXPECT_FALSE(manager->GetPlayer("Ann")->gameState.HasState("old"));
}

TEST_F(ProfilesTest, AFailedSaveOfOneFileLeavesEveryFileValid) {
  SaveProfiles({"Ann", "Bob"}, "Ann");
  for (SPlayer* player : manager->GetPlayers()) player->gameState.SetState("round", "1");
  manager->SavePlayers();
  for (SPlayer* player : manager->GetPlayers()) player->gameState.SetState("round", "2");
  const std::string bobBefore = ReadBytes(DataFile("Bob_state.xml"));
  // Bob's new file cannot be made beside the old one.
  std::filesystem::create_directory(DataFile("Bob_state.xml.tmp"));
  manager->SavePlayers();
  EXPECT_EQ(bobBefore, ReadBytes(DataFile("Bob_state.xml")));

  Restart();
  EXPECT_EQ((std::vector<std::string>{"Ann", "Bob"}), Names());
  EXPECT_EQ("", manager->GetLastPlayersLoadResult());
  EXPECT_EQ("2", manager->GetPlayer("Ann")->gameState.GetState("round").Get(0));
  EXPECT_EQ("1", manager->GetPlayer("Bob")->gameState.GetState("round").Get(0));
  EXPECT_EQ((std::set<std::string>{"Ann_state.xml", "Bob_state.xml", "Bob_state.xml.tmp", "users.xml"}),
            DataEntries());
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

  // A link put in a state file's place counts as a damaged file: the link itself is set aside.
  std::filesystem::remove(DataFile("Eve_state.xml"));
  std::filesystem::create_symlink(sentinel, DataFile("Eve_state.xml"));
  Restart();
  EXPECT_EQ("profile corrupted:Eve", manager->GetLastPlayersLoadResult());
  EXPECT_TRUE(std::filesystem::is_symlink(DataFile("Eve_state.xml.bad")));
  for (const std::string& name : names) manager->DeletePlayer(name);
  EXPECT_EQ(0, manager->GetProfilesCount());
  EXPECT_EQ("keep", ReadBytes(sentinel));
  EXPECT_EQ((std::set<std::string>{"Eve_state.xml.bad", "users.xml"}), DataEntries());
}

}  // namespace
