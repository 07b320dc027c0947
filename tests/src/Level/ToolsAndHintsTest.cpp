// The play field's tools, hints and debug keys in headless frames: picking and dropping a tool
// from the inventory, the hint's choice of target, and the keys that work while cheats are on.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "Tamberin/Saving/SPlayer.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Level/CPanel.h"
#include "src/Level/CPlayField.h"
#include "src/Level/CScriptedGameScreen.h"

namespace {

using Lines = std::vector<std::string>;
using Tamberin::CPlayField;

// Level fixture plus two shortcuts: the level's play field, and one key event followed by exactly
// one frame, so the field handles each press or release before the next one.
class ToolsAndHintsTest : public testsupport::LevelFixture {
 protected:
  CPlayField* Field() const { return level->GetPlayField(); }
  // Each call is one frame, so a down and up pair spans two frames; a key held across frames needs
  // extra Frame calls between the two presses, as the space key below does.
  void Press(SDL_Keycode key, SDL_Scancode code, bool down) {
    Key(down, key, code);
    Frame();
  }
};

// Finding a tool puts its icon in the inventory. Picking it moves the icon under the field and one
// layer up, and picking it again leaves it one layer up, not two. Dropping it returns the icon to
// its old layer. A click over the chest area applies the tool.
TEST_F(ToolsAndHintsTest, ToolsArePickedAppliedAndDropped) {
  MakeLevel();
  CGameObject* key = Object("key", 300, 300, 1);
  CGameObject* chest = Object("area_tooltarget_chest", 500, 300, 1);
  // The key object is passed as both arguments, which is why the script hears Inventory.AddTool
  // with the tool name and then the object name twice.
  Field()->OnToolFound("key", key, key);
  CGameObject* icon = dynamic_cast<CGameObject*>(level->GetInventory()->GetObject("key"));
  ASSERT_NE(nullptr, icon);
  // The layer before picking is the reference: it is layer + 1 while the tool is held and back to
  // layer once the tool is dropped.
  const float layer = icon->GetLayer();
  Field()->SetTool("key");
  EXPECT_EQ(Field(), icon->GetParent());
  EXPECT_EQ(layer + 1.0f, icon->GetLayer());
  Field()->SetTool("key");  // the same tool again: lowered and raised
  EXPECT_EQ(layer + 1.0f, icon->GetLayer());
  // The pointer move gets its own frame so the field knows the chest area is under the mouse
  // before the click.
  MouseMove(500, 300);
  Frame();
  Click(500, 300);
  Field()->SetTool("");
  EXPECT_EQ(layer, icon->GetLayer());
  EXPECT_EQ("", Field()->GetTool());
  (void)chest;
  // Heard keeps only these four callbacks, in order; the repeated SetTool shows up as a second
  // OnSetTool, and the click shows up as OnToolApply with the target's name.
  EXPECT_EQ((Lines{"Inventory.AddTool key key key", "OnToolFound key", "OnSetTool key", "OnSetTool key",
                   "OnToolApply key area_tooltarget_chest"}),
            Heard({"Inventory.AddTool", "OnToolFound", "OnSetTool", "OnToolApply"}));
  // An inventory without the icon: the steps needing it are skipped.
  Field()->SetTool("rope");
  // A tool with no icon is still stored as the held tool, and no Lua error follows.
  EXPECT_EQ("rope", Field()->GetTool());
  EXPECT_TRUE(LuaErrors().empty());
}

// An inventory icon under the pointer hides the field object below it while no tool is held, and
// the held tool's own icon always does; another tool's icon lets the held tool reach the field.
TEST_F(ToolsAndHintsTest, AnInventoryIconHidesTheFieldUnlessAnotherToolIsHeld) {
  MakeLevel();
  // Both tools are found from objects at the origin, so each one gets an inventory icon.
  for (const char* tool : {"key", "rope"}) {
    CGameObject* found = Object(std::string(tool) + "_on_field", 0, 0, 1);
    Field()->OnToolFound(tool, found, found);
  }
  // Each icon over a field object of its own.
  const std::pair<const char*, velaVector> icons[] = {{"key", {300, 300}}, {"rope", {500, 300}}};
  // Each icon is moved onto a point, and a field object named under_<tool> is put at the same
  // point; that object is what the field would report if the icon did not hide it.
  for (const auto& [tool, at] : icons) {
    level->GetInventory()->GetObject(tool)->SetXY(at.x, at.y);
    Object(std::string("under_") + tool, at.x, at.y, 1);
  }
  // A case names the tool held (empty for none), the icon under the pointer, and the field object
  // expected below it, with nullptr meaning the field reports nothing.
  struct Case {
    const char* tool;
    const char* icon;
    const char* found;
  };
  const Case cases[] = {
      {"", "rope", nullptr},           // no tool held: any icon hides the field
      {"key", "key", nullptr},         // the held tool's own icon
      {"key", "rope", "under_rope"},   // another tool's icon: the held tool reaches below it
  };
  for (const Case& c : cases) {
    Field()->SetTool(c.tool);
    // Moving to a bare spot first clears whatever the previous case left under the mouse.
    MouseMove(700, 100);
    Frame();
    // Only two icons exist, so any name other than key means the rope icon's point.
    const velaVector at = std::string(c.icon) == "key" ? icons[0].second : icons[1].second;
    MouseMove(int(at.x), int(at.y));
    Frame();
    Frame();
    const Tamberin::CGameObjectBase* icon = level->GetInventory()->GetObjectUnderMouse();
    ASSERT_NE(nullptr, icon) << "tool '" << c.tool << "'";
    EXPECT_EQ(c.icon, icon->GetName());
    CGameObject* found = Field()->GetObjectUnderMouse();
    // "none" stands for a null result on either side, so one comparison covers both the hidden
    // case and the found case.
    EXPECT_EQ(c.found ? std::string(c.found) : "none", found ? found->GetName() : "none")
        << "tool '" << c.tool << "' over the icon " << c.icon;
  }
  // Away from the icons the held tool reaches the field as ever.
  MouseMove(int(icons[0].second.x), int(icons[0].second.y) + 100);
  // The object is created after the pointer has moved; the two frames that follow let the field
  // find it.
  Object("plain", icons[0].second.x, icons[0].second.y + 100, 1);
  Frame();
  Frame();
  ASSERT_NE(nullptr, Field()->GetObjectUnderMouse());
  EXPECT_EQ("plain", Field()->GetObjectUnderMouse()->GetName());
}

// With two task objects on the field, each hint must point somewhere other than the last target.
// With only one left, that one is chosen again. Before any cup exists, no hint plays.
TEST_F(ToolsAndHintsTest, TheHintPointsAtAnotherObjectThanLastTime) {
  MakeLevel("local cups = CTask('TASK_CUP', 'TASK_CUPS') cups:AddObject('cup1') cups:AddObject('cup2') "
            "level:AddTask(cups)");
  // The task names cup1 and cup2, but neither is on the field yet, so there is nothing to point at
  // and the call returns false.
  EXPECT_FALSE(Field()->PlayHintComposition());
  CGameObject* cup1 = Object("cup1", 200, 200, 1);
  CGameObject* cup2 = Object("cup2", 400, 200, 3);
  // Ten hints in a row; from the second on, each target must differ from the one before, so with
  // two candidates they alternate.
  for (int i = 0; i < 10; ++i) {
    CGameObject* last = Field()->GetHintTarget();
    ASSERT_TRUE(Field()->PlayHintComposition());
    if (last) {
      EXPECT_NE(last, Field()->GetHintTarget());
    }
  }
  // After the removal, cup2 is the only candidate left.
  Field()->RemoveObject("cup1");
  ASSERT_TRUE(Field()->PlayHintComposition());
  ASSERT_TRUE(Field()->PlayHintComposition());
  EXPECT_EQ(cup2, Field()->GetHintTarget()) << "one candidate, chosen again";
  const Lines hints = Heard({"PlayHintComposition"});
  ASSERT_LE(2u, hints.size());
  // The last two records both point at cup2's position 400, 200 and differ only in the fifth
  // field, 0.5 then 0.8.
  EXPECT_EQ("PlayHintComposition 400 200 4 0.5 " + std::string(CPlayField::kHintTexture), hints[hints.size() - 2]);
  EXPECT_EQ("PlayHintComposition 400 200 4 0.8 " + std::string(CPlayField::kHintTexture), hints.back());
  // The log is matched in its HTML-escaped form.
  EXPECT_LE(1, LogEntries("obj-&gt;GetName() = cup2"));
  cup1->Destroy();
}

// Names in the Lua table EXTRA_HINTS take the place of the task's candidates. Names the field
// lacks are skipped, and when none is left no hint plays and the Hint button reports failure.
TEST_F(ToolsAndHintsTest, ExtraHintNamesReplaceTheCandidates) {
  MakeLevel("local task = CTask('TASK_COIN') task:AddObject('coin') level:AddTask(task)");
  CGameObject* coin = Object("coin", 200, 200, 1);
  CGameObject* chest = Object("chest", 400, 200, 1);
  // The coin, the task's only object, is hidden, so the chest can only come from EXTRA_HINTS.
  coin->SetVisible(false);
  RunLua("EXTRA_HINTS = {'missing', 'chest'}");
  ASSERT_TRUE(Field()->PlayHintComposition());
  EXPECT_EQ(chest, Field()->GetHintTarget());
  RunLua("EXTRA_HINTS = {'missing'}");
  EXPECT_FALSE(Field()->PlayHintComposition()) << "names the field lacks are skipped";
  // With no candidate, pressing the panel's Hint button makes the script hear HintFailed exactly
  // once.
  level->GetPanel()->ButtonPress("Hint");
  EXPECT_EQ((Lines{"HintFailed"}), Heard({"HintFailed"}));
}

// Debug keys are ignored until the Lua global CHEATS is true.
TEST_F(ToolsAndHintsTest, DebugKeysWorkOnlyWithCheats) {
  auto* manager = Tamberin::CGameManager::GetInstance();
  // A current player is needed because Ctrl with K and L writes into that player's game state.
  ASSERT_TRUE(manager->AddPlayer("Ann"));
  manager->SetCurrentPlayerByName("Ann", false);
  MakeLevel("local cups = CTask('TASK_CUP', 'TASK_CUPS') cups:AddObject('cup1') level:AddTask(cups)");
  CGameObject* cup = Object("cup1", 200, 200, 1);
  CGameObject* zone = Object("area_zoom_door", 400, 200, 1);
  CGameObject* plain = Object("plain", 600, 200, 1);
  // A long panel delay lets the H key be seen setting it back to zero.
  level->GetPanel()->SetDelayTimer(20.0f);
  Press(SDLK_SPACE, SDL_SCANCODE_SPACE, true);
  Press(SDLK_SPACE, SDL_SCANCODE_SPACE, false);
  EXPECT_TRUE(Heard({"OnObjectMouseDown"}).empty()) << "cheats off";

  RunLua("CHEATS = true");
  // Space is down for three frames: the press frame and the two frames after it. It sends
  // OnObjectMouseDown to cup1, the only task object, once per frame; the zoom area and plain
  // object get none.
  Press(SDLK_SPACE, SDL_SCANCODE_SPACE, true);
  Frame();
  Frame();
  Press(SDLK_SPACE, SDL_SCANCODE_SPACE, false);
  EXPECT_EQ((Lines{"OnObjectMouseDown cup1", "OnObjectMouseDown cup1", "OnObjectMouseDown cup1"}),
            Heard({"OnObjectMouseDown"}));

  // With Ctrl held, pressing K and then L leaves CollectorsEditionOpened at "true" in the player's
  // state, and CollectorsEditionCompleted, read with the extra name CE, at "false".
  Press(SDLK_LCTRL, SDL_SCANCODE_LCTRL, true);
  Press(SDLK_k, SDL_SCANCODE_K, true);
  Press(SDLK_l, SDL_SCANCODE_L, true);
  Press(SDLK_LCTRL, SDL_SCANCODE_LCTRL, false);
  Tamberin::CGameState& state = manager->GetCurrPlayer()->gameState;
  EXPECT_EQ("true", state.GetState("CollectorsEditionOpened").Get(0));
  EXPECT_EQ("false", state.GetState("CollectorsEditionCompleted", "CE").Get(0));
  Press(SDLK_h, SDL_SCANCODE_H, true);
  EXPECT_EQ(0.0f, level->GetPanel()->GetDelayTimer());
  Press(SDLK_h, SDL_SCANCODE_H, false);

  // A colour is set on cup first, so the TAB key is seen replacing it. The first TAB gives blend 3
  // and new colours on the cup and the zoom area. The second gives blend 2 and other colours, and
  // the plain object keeps its own throughout.
  cup->GetAnimation()->SetVertexColor(0xFF123456u);
  Press(SDLK_TAB, SDL_SCANCODE_TAB, true);
  Press(SDLK_TAB, SDL_SCANCODE_TAB, false);
  EXPECT_EQ(3, cup->GetAnimation()->GetQuad().blend);
  EXPECT_EQ(0xFF888800u, cup->GetAnimation()->GetColor(0));
  EXPECT_EQ(0x5100FFFFu, zone->GetAnimation()->GetColor(2));
  Press(SDLK_TAB, SDL_SCANCODE_TAB, true);
  Press(SDLK_TAB, SDL_SCANCODE_TAB, false);
  EXPECT_EQ(2, cup->GetAnimation()->GetQuad().blend);
  EXPECT_EQ(0xFFFFFFFFu, cup->GetAnimation()->GetColor(3));
  EXPECT_EQ(0x01FFFFFFu, zone->GetAnimation()->GetColor(1));
  EXPECT_EQ(0xFFFFFFFFu, plain->GetAnimation()->GetColor(0));
}

TEST_F(ToolsAndHintsTest, F10EndsTheLevelWhenTheIniAllowsCheats) {
  MakeLevel("local task = CTask('TASK_COIN') task:AddObject('coin') level:AddTask(task)");
  // CheatsEnabled is written as 0 and then as 1, with an F10 press after each; only the press
  // under 1 ends the level, so OnAllItemsFound is heard once.
  for (int cheats : {0, 1}) {
    vela->Ini_WriteInt("System", "CheatsEnabled", cheats);
    Press(SDLK_F10, SDL_SCANCODE_F10, true);
    Press(SDLK_F10, SDL_SCANCODE_F10, false);
  }
  EXPECT_EQ((Lines{"OnAllItemsFound"}), Heard({"OnAllItemsFound"}));
}

TEST_F(ToolsAndHintsTest, TheFieldSavesTheProfilesWhenItGoes) {
  auto* manager = Tamberin::CGameManager::GetInstance();
  manager->SetProfilesFile("data/users.xml");
  MakeLevel();
  ASSERT_TRUE(manager->AddPlayer("Ann"));
  // The profiles file is removed first, so finding it again after the field is destroyed shows
  // that destroying the field wrote it.
  std::filesystem::remove(folder / "data/users.xml");
  level->GetPlayField()->Destroy();
  Frame();
  Frame();
  EXPECT_TRUE(std::filesystem::exists(folder / "data/users.xml"));
  // Once the field is gone, the Lua global play_field is nil as well.
  RunLua("assert(play_field == nil)");
  EXPECT_TRUE(LuaErrors().empty());
}

}  // namespace
