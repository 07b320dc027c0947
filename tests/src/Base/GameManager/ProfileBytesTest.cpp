// The profiles save writes each file once, whole; these are the bytes that writing the game
// state, then the preferences into that file, then reading it back and adding the checksum leave.
#include <gtest/gtest.h>

#include <string>

#include "FileBytes.h"
#include "GameManagerFixture.h"

namespace {

using Tamberin::CGameManager;
using Tamberin::SPlayer;
using Tamberin::XMLDocument;
using Tamberin::XMLElement;
using testsupport::ReadBytes;

// The fixture rebuilds each file through the separate public save and checksum calls, so the
// single write done by SavePlayers can be compared with it byte for byte.
class ProfileBytesTest : public testsupport::GameManagerFixture {
 protected:
  // The state file written step by step into the folder "steps".
  std::string StepByStep(SPlayer& player) {
    // Files go under "steps/" so the rebuilt copies never overwrite the data files being compared.
    const std::string path = folder / ("steps/" + player.name + "_state.xml");
    EXPECT_TRUE(player.gameState.Save(path));
    // The preferences are saved into the file the game state just wrote, so the order matters: the
    // state comes first, then the preferences.
    EXPECT_TRUE(player.preferences.Save(path));
    XMLDocument document("GameState");
    EXPECT_TRUE(document.Load(path));
    auto checksum = std::make_shared<XMLElement>("Checksum");
    // Only a child named Data is summed; without one, the Checksum element gets no Value
    // attribute.
    for (const auto& child : document.GetRoot()->GetElementList())
      if (child->GetName() == "Data")
        checksum->AddAttribute("Value", std::to_string(CGameManager::ComputeElementChecksum(child)));
    // Appending the checksum after Data puts it right after "</Data>" in the text, which the test
    // looks for.
    document.GetRoot()->AddElementRef(checksum);
    EXPECT_TRUE(document.Save(path));
    return ReadBytes(path);
  }
  // This needs a current player, since it dereferences GetCurrPlayer() for the CurrentPlayer
  // attribute.
  std::string ProfilesStepByStep() {
    XMLDocument document("Players");
    auto profiles = std::make_shared<XMLElement>("Profiles");
    auto checksum = std::make_shared<XMLElement>("Checksum");
    document.GetRoot()->AddElementRef(profiles);
    document.GetRoot()->AddElementRef(checksum);
    profiles->AddAttribute("CurrentPlayer", manager->GetCurrPlayer()->name);
    for (const SPlayer* player : manager->GetPlayers()) {
      auto element = std::make_shared<XMLElement>("Player");
      element->AddAttribute("Name", player->name);
      profiles->AddElementRef(element);
    }
    // The value is taken only after every Player child is added, because the checksum covers the
    // finished Profiles element.
    checksum->AddAttribute("Value", std::to_string(CGameManager::ComputeElementChecksum(profiles)));
    const std::string path = folder / "steps/users.xml";
    EXPECT_TRUE(document.Save(path));
    return ReadBytes(path);
  }
};

TEST_F(ProfileBytesTest, EachFileHoldsExactlyWhatTheStepsWouldHaveWritten) {
  ASSERT_TRUE(manager->AddPlayer("Ann"));
  // Names and values mix Latin-1 bytes, XML-special characters, quotes, tabs and line breaks;
  // "Empty" keeps only what AddPlayer gives it.
  ASSERT_TRUE(manager->AddPlayer("B\xE4r & <Co>"));
  ASSERT_TRUE(manager->AddPlayer("Empty"));
  SPlayer& ann = *manager->GetPlayer("Ann");
  ann.gameState.AddState("found", "key");
  ann.gameState.AddState("found", "lamp \"brass\" & 'oil'");
  ann.gameState.AddState("HintTimer", "12.5", "Panel");
  ann.gameState.AddState("zeta", "  two  spaces\tand tab ", "Panel");
  ann.gameState.AddState("alpha", "line\nbreak\r\nand return\r", "Panel");
  ann.gameState.Clear("Level2");
  ann.preferences = {0.8f, 0.25f, false, true};
  SPlayer& bar = *manager->GetPlayer("B\xE4r & <Co>");
  bar.gameState.AddState("w\xF6rd", "\xE9t\xE9 > <", "T\xE4g");
  bar.preferences = {1.0f / 3.0f, 1.0f, true, false};
  manager->SetCurrPlayer("Ann");
  manager->SavePlayers();

  for (SPlayer* player : manager->GetPlayers()) {
    SCOPED_TRACE(player->name);
    const std::string saved = ReadBytes(DataFile(player->name + "_state.xml"));
    EXPECT_NE(std::string::npos, saved.find("</Data>\n    <Checksum Value=\""));
    EXPECT_EQ(StepByStep(*player), saved);
  }
  EXPECT_EQ(ProfilesStepByStep(), ReadBytes(DataFile("users.xml")));
  // What was saved reads back as sound.
  Restart();
  EXPECT_EQ(3, manager->GetProfilesCount());
  EXPECT_EQ("", manager->GetLastPlayersLoadResult());
}

}  // namespace
