// A script renames a player by assigning the record's "name": the progress moves to the new name's
// state file, in an order that a stop at any moment leaves one readable profile, and a name the
// files cannot hold or another player has is a Lua error that keeps the old name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "GameManagerFixture.h"
#include "Tamberin/Saving/XMLDocument.h"
#include "Tamberin/Saving/XmlChecksum.h"
#include "platform/Paths.h"

namespace {

using Tamberin::SPlayer;
using testsupport::ReadBytes;
using testsupport::WriteBytes;
using Files = std::map<std::string, std::string>;

class RenamePlayerTest : public testsupport::GameManagerFixture {
 protected:
  // Ann, and Cat, the current player, with progress and preferences of her own, saved.
  void SaveAnnAndCat() {
    for (const char* name : {"Ann", "Cat"}) {
      ASSERT_TRUE(manager->AddPlayer(name));
      manager->GetLastPlayer()->gameState.AddState("who", name);
    }
    manager->GetPlayer("Cat")->preferences = {0.8f, 0.25f, false, true};
    manager->SetCurrPlayer("Cat");
    manager->SavePlayers();
  }
  // Assigns the Lua expression to the named player's "name"; "ok", or the Lua error.
  std::string Rename(const std::string& player, const std::string& expression) {
    RunLua("calls = {} local ok, message = pcall(function() GM:GetPlayer('" + player + "').name = " + expression +
           " end) record(ok and 'ok' or message)");
    const std::vector<std::string> recorded = Recorded();
    return recorded.empty() ? "(nothing recorded)" : recorded[0];
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const SPlayer* player : manager->GetPlayers()) names.push_back(player->name);
    return names;
  }
  std::string CurrentName() const { return manager->GetCurrPlayer() ? manager->GetCurrPlayer()->name : "(none)"; }
  Files DataFiles() const {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(DataFile("")))
      files[entry.path().filename().string()] = entry.is_regular_file() ? ReadBytes(entry.path()) : "(not a file)";
    return files;
  }
  std::set<std::string> DataEntries() const {
    std::set<std::string> entries;
    for (const auto& [name, bytes] : DataFiles()) entries.insert(name);
    return entries;
  }
  // The next start finds Ann and the named player, who has Cat's progress and preferences.
  void ExpectCatsProgressAs(const std::string& name) {
    Restart();
    EXPECT_EQ((std::vector<std::string>{"Ann", name}), Names());
    EXPECT_EQ(name, CurrentName());
    EXPECT_EQ("", manager->GetLastPlayersLoadResult());
    SPlayer* player = manager->GetPlayer(name);
    ASSERT_NE(nullptr, player);
    ASSERT_TRUE(player->gameState.HasState("who"));
    EXPECT_EQ("Cat", player->gameState.GetState("who").Get(0));
    EXPECT_FLOAT_EQ(0.8f, player->preferences.musicVolume);
    EXPECT_FALSE(player->preferences.fullScreen);
  }
};

TEST_F(RenamePlayerTest, TheProgressMovesToTheNewNamesFile) {
  SaveAnnAndCat();
  RunLua("held = GM:GetPlayer('Cat')");
  EXPECT_EQ("ok", Rename("Cat", "'Dan'"));
  EXPECT_EQ("ok", Rename("Dan", "'Dan'")) << "the same name again changes nothing";
  RunLua("calls = {} record(held.name) record(held.gameState:GetPath()) held = nil");
  const std::vector<std::string> held = Recorded();
  ASSERT_EQ(2u, held.size());
  EXPECT_EQ("Dan", held[0]);
  EXPECT_EQ(DataFile("Dan_state.xml"), platform::NativePath(held[1]));
  EXPECT_EQ((std::vector<std::string>{"Ann", "Dan"}), Names());
  EXPECT_EQ("Dan", CurrentName());
  EXPECT_EQ((std::set<std::string>{"Ann_state.xml", "Dan_state.xml", "users.xml"}), DataEntries());
  RunLua("GM:SavePlayers()");
  ExpectCatsProgressAs("Dan");

  // The old name is free again, with nothing left under it to set aside; a name that differs
  // only in letter case is a name of its own, as for a new player. A rename saves every profile.
  ASSERT_TRUE(manager->AddPlayer("Cat"));
  EXPECT_EQ("ok", Rename("Dan", "'dan'"));
  EXPECT_EQ((std::set<std::string>{"Ann_state.xml", "Cat_state.xml", "dan_state.xml", "users.xml"}), DataEntries());
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

TEST_F(RenamePlayerTest, ANameTheFilesCannotHoldOrAnotherPlayerHasIsALuaErrorAndTheOldNameStays) {
  SaveAnnAndCat();
  const Files saved = DataFiles();
  struct Case {
    const char* expression;
    const char* error;
  };
  const Case cases[] = {
      {"'D\\0an'", "zero byte"},
      {"'D\\129n'", "code page 1252"},
      {"string.rep('x', 300)", "too long"},
      {"'Ann'", "another player's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const std::string error = Rename("Cat", c.expression);
    EXPECT_NE(std::string::npos, error.find(c.error)) << error;
    EXPECT_EQ((std::vector<std::string>{"Ann", "Cat"}), Names());
    EXPECT_EQ("Cat", CurrentName());
    EXPECT_EQ(saved, DataFiles()) << "nothing on disk changed";
  }
  ExpectCatsProgressAs("Cat");
}

// The disk as each write of the rename leaves it, in the rename's order: each start finds exactly
// one profile with Cat's progress, and nothing set aside as damaged.
TEST_F(RenamePlayerTest, AStopAtAnyMomentLeavesOneReadableProfile) {
  SaveAnnAndCat();
  const Files before = DataFiles();
  ASSERT_EQ("ok", Rename("Cat", "'Dan'"));
  const Files after = DataFiles();
  ASSERT_EQ((std::set<std::string>{"Ann_state.xml", "Dan_state.xml", "users.xml"}), DataEntries());

  struct Step {
    const char* what;
    std::vector<std::pair<Files, const char*>> files;
    const char* profile;
  };
  const Step steps[] = {
      {"nothing written yet", {{before, "users.xml"}, {before, "Cat_state.xml"}}, "Cat"},
      {"the new state file written",
       {{before, "users.xml"}, {before, "Cat_state.xml"}, {after, "Dan_state.xml"}},
       "Cat"},
      {"the profiles file written", {{after, "users.xml"}, {before, "Cat_state.xml"}, {after, "Dan_state.xml"}}, "Dan"},
      {"the old state file deleted", {{after, "users.xml"}, {after, "Dan_state.xml"}}, "Dan"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (const char* name : {"users.xml", "Cat_state.xml", "Dan_state.xml"}) std::filesystem::remove(DataFile(name));
    for (const auto& [files, name] : step.files) WriteBytes(DataFile(name), files.at(name));
    ExpectCatsProgressAs(step.profile);
    for (const std::string& entry : DataEntries()) EXPECT_EQ(std::string::npos, entry.find(".bad")) << entry;
  }
}

// A folder in the place of a temporary file makes that write fail: when the new state file or the
// profiles file cannot be written, the rename is refused, the old name stays and the disk still
// names the old file, which is there.
TEST_F(RenamePlayerTest, ARenameWhoseFilesCannotBeWrittenIsRefused) {
  for (const char* blocked : {"Dan_state.xml.tmp", "users.xml.tmp"}) {
    SCOPED_TRACE(blocked);
    std::filesystem::remove_all(DataFile(""));
    Restart();
    SaveAnnAndCat();
    const Files saved = DataFiles();
    std::filesystem::create_directories(DataFile(std::string(blocked) + "/x"));
    EXPECT_NE(std::string::npos, Rename("Cat", "'Dan'").find("keeps the name"));
    ASSERT_EQ((std::vector<std::string>{"Ann", "Cat"}), Names());
    EXPECT_EQ(DataFile("Cat_state.xml"), platform::NativePath(manager->GetPlayer("Cat")->gameState.GetPath()));
    EXPECT_FALSE(std::filesystem::exists(DataFile("Dan_state.xml")));
    EXPECT_EQ(saved.at("users.xml"), ReadBytes(DataFile("users.xml")));
    EXPECT_EQ(saved.at("Cat_state.xml"), ReadBytes(DataFile("Cat_state.xml")));
    std::filesystem::remove_all(DataFile(blocked));
    ExpectCatsProgressAs("Cat");
  }
}

// A hand-made profiles file may list one name twice; both profiles read the one file. Renaming
// the first leaves the second its file.
TEST_F(RenamePlayerTest, RenamingOneOfTwoProfilesOfANameLeavesTheOtherItsFile) {
  SaveAnnAndCat();
  Tamberin::XMLDocument users("Players");
  const auto profiles = std::make_shared<Tamberin::XMLElement>("Profiles");
  for (const char* name : {"Ann", "Cat", "Cat"}) {
    auto player = std::make_shared<Tamberin::XMLElement>("Player");
    player->AddAttribute("Name", name);
    profiles->AddElementRef(player);
  }
  users.GetRoot()->AddElementRef(profiles);
  Tamberin::XmlChecksum::Seal(*users.GetRoot(), "Profiles");
  ASSERT_TRUE(users.Save(DataFile("users.xml")));
  Restart();
  ASSERT_EQ((std::vector<std::string>{"Ann", "Cat", "Cat"}), Names());

  EXPECT_EQ("ok", Rename("Cat", "'Dan'"));
  EXPECT_EQ((std::vector<std::string>{"Ann", "Dan", "Cat"}), Names());
  Restart();
  EXPECT_EQ((std::vector<std::string>{"Ann", "Dan", "Cat"}), Names());
  EXPECT_EQ("", manager->GetLastPlayersLoadResult());
}

// On a folder that ignores letter case (vfat, exFAT, casefold ext4) "cat_state.xml" is the file
// "Cat_state.xml"; a hard link makes the two names one file here as such a folder does. A rename
// that changes only letter case neither sets the player's file aside nor deletes a name of it,
// whether the rename goes through or the profiles file cannot be written.
TEST_F(RenamePlayerTest, ACaseOnlyRenameWhereBothNamesAreOneFileKeepsIt) {
  struct Case {
    const char* blocked;
    const char* result;
    const char* profile;
  };
  const Case cases[] = {{nullptr, "ok", "cat"}, {"users.xml.tmp", "keeps the name", "Cat"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    std::filesystem::remove_all(DataFile(""));
    Restart();
    SaveAnnAndCat();
    std::filesystem::create_hard_link(DataFile("Cat_state.xml"), DataFile("cat_state.xml"));
    if (c.blocked) std::filesystem::create_directories(DataFile(std::string(c.blocked) + "/x"));
    EXPECT_NE(std::string::npos, Rename("Cat", "'cat'").find(c.result));
    if (c.blocked) std::filesystem::remove_all(DataFile(c.blocked));
    EXPECT_EQ((std::set<std::string>{"Ann_state.xml", "Cat_state.xml", "cat_state.xml", "users.xml"}), DataEntries());
    ExpectCatsProgressAs(c.profile);
  }
}

// The disk as each write of such a rename leaves it, the file under both names: each start finds
// exactly one profile with Cat's progress, and nothing set aside as damaged.
TEST_F(RenamePlayerTest, ACaseOnlyRenameStoppedAtAnyMomentLeavesOneReadableProfile) {
  SaveAnnAndCat();
  std::filesystem::create_hard_link(DataFile("Cat_state.xml"), DataFile("cat_state.xml"));
  const Files before = DataFiles();
  ASSERT_EQ("ok", Rename("Cat", "'cat'"));
  const Files after = DataFiles();

  struct Step {
    const char* what;
    const Files& users;
    const Files& state;
    const char* profile;
  };
  const Step steps[] = {
      {"nothing written yet", before, before, "Cat"},
      {"the state file written", before, after, "Cat"},
      {"the profiles file written", after, after, "cat"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (const char* name : {"users.xml", "Cat_state.xml", "cat_state.xml"}) std::filesystem::remove(DataFile(name));
    WriteBytes(DataFile("users.xml"), step.users.at("users.xml"));
    WriteBytes(DataFile("cat_state.xml"), step.state.at("cat_state.xml"));
    std::filesystem::create_hard_link(DataFile("cat_state.xml"), DataFile("Cat_state.xml"));
    ExpectCatsProgressAs(step.profile);
    for (const std::string& entry : DataEntries()) EXPECT_EQ(std::string::npos, entry.find(".bad")) << entry;
  }
}

}  // namespace
