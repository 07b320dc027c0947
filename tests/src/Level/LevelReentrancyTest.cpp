// Level handlers that take away what the caller is walking or holding: the task list refilled
// while it is filled, objects deleted or found by the leave that their own removal fires, hint
// candidates deleted while the script is asked for more, the next object under the mouse deleted
// by the leave of the last one, and a play field and a panel taken off a level that then goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "LevelFixture.h"
#include "gui/CTextEntity.h"
#include "src/Level/CPanel.h"
#include "src/Level/CPlayField.h"
#include "src/Level/CScriptedGameScreen.h"

namespace {

using Lines = std::vector<std::string>;
using OrrinFramework::CTextEntity;
using Tamberin::CPanel;
using Tamberin::CPlayField;

class LevelReentrancyTest : public testsupport::LevelFixture {};

TEST_F(LevelReentrancyTest, AHideHandlerRefillsTheTaskListDuringAFill) {
  // Two tasks with nothing left to find, both lines on the first part: each is struck as soon as it
  // is laid out. "Cup" comes second (equal widths: the later task first) and is struck while
  // the lines are rewritten, where the handler refills the list.
  MakeLevel("level:AddTask(CTask('TASK_CUP')) level:AddTask(CTask('TASK_PLATE'))");
  CPanel* panel = level->GetPanel();
  RunLua("local calls = 0 "
         "HANDLERS.HideHOPanel = function(part) "
         "  calls = calls + 1 "
         "  if calls == 2 then play_field:GetLevelScreen():GetPanel():FillTaskList() end "
         "end");
  panel->FillTaskList();
  // The refill replaced the whole list: two live lines, struck once each; the line whose strike
  // called the handler got nothing more.
  std::vector<CTextEntity*> live;
  size_t strikes = 0;
  for (OrrinFramework::CEntity* child : panel->GetPanel(0)->GetChildren())
    if (auto* line = dynamic_cast<CTextEntity*>(child)) {
      strikes += line->GetChildren().size();
      if (!line->IsDestroyed()) live.push_back(line);
    }
  ASSERT_EQ(2u, live.size());
  for (CTextEntity* line : live) {
    EXPECT_EQ(1u, line->GetChildren().size());
    EXPECT_EQ(0x80u, line->GetColor() >> 24);
  }
  EXPECT_EQ(5u, strikes) << "two of the first fill, one of the fill cut short, two of the refill";
  EXPECT_FALSE(panel->CanPanelBeShown(0));
  const std::string hide = "HideHOPanel HOPanelLeft";
  EXPECT_EQ((Lines{hide, hide, "ShowAllHOPanels", hide, hide, hide, hide, "ShowAllHOPanels"}),
            Heard({"HideHOPanel", "ShowAllHOPanels"}));
  Frame();
  Frame();
}

// What the script does to the object under the mouse, and what the leave that fires does to the
// same object once.
TEST_F(LevelReentrancyTest, AnObjectTakenAwayByTheLeaveItsOwnRemovalFires) {
  MakeLevel("local cups = CTask('TASK_CUP', 'TASK_CUPS') for i = 1, 5 do cups:AddObject('cup' .. i) end "
            "level:AddTask(cups)");
  CPlayField* field = level->GetPlayField();
  const std::string remake = "play_field:CreateObject(NAME, CreateAnimationByTextureName('box.png'), 0, 0, 1, 0, 1, 1)";
  struct Case {
    std::string call;
    std::string handler;
    bool remade;
  };
  const Case cases[] = {
      {"play_field:DeleteObject(NAME)", "play_field:DeleteObject(NAME)", false},
      {"play_field:DeleteObject(NAME)", "play_field:OnObjectFound(play_field:GetObject(NAME))", false},
      {"play_field:OnObjectFound(play_field:GetObject(NAME))", "play_field:DeleteObject(NAME)", false},
      {"play_field:OnObjectFound(play_field:GetObject(NAME))", "play_field:OnObjectFound(play_field:GetObject(NAME))",
       false},
      // The name comes back as another object, which the first call leaves alone.
      {"play_field:DeleteObject(NAME)", "play_field:DeleteObject(NAME) " + remake, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string name = "cup" + std::to_string(++index);
    SCOPED_TRACE(c.call + " / " + c.handler);
    CGameObject* object = Object(name, 200, 200, 1);
    MouseMove(200, 200 + index);
    Frame();
    ASSERT_EQ(object, field->GetObjectUnderMouse());
    RunLua("NAME = '" + name + "' local done = false "
           "HANDLERS.OnObjectMouseLeave = function(o) "
           "  if not done and o:GetName() == NAME then done = true " + c.handler + " end "
           "end " + c.call + " HANDLERS.OnObjectMouseLeave = nil");
    EXPECT_EQ(nullptr, field->GetObjectUnderMouse());
    const std::vector<CGameObject*> objects = field->GetObjects();
    EXPECT_EQ(objects.end(), std::find(objects.begin(), objects.end(), object));
    EXPECT_EQ(nullptr, object->GetParent());
    CGameObject* now = field->GetObject(name);
    if (c.remade) {
      ASSERT_NE(nullptr, now);
      EXPECT_NE(object, now);
      EXPECT_EQ(field, now->GetParent());
      EXPECT_FALSE(now->IsDestroyed());
    } else {
      EXPECT_EQ(nullptr, now);
    }
    EXPECT_EQ(c.remade ? 1u : 0u, objects.size());
    field->DeleteObject(name);
  }
  for (int i = 0; i < 40; ++i) Frame(0.05f);
  EXPECT_TRUE(LuaErrors().empty());
}

TEST_F(LevelReentrancyTest, AHintCandidateDeletedWhileTheScriptIsAskedForMore) {
  MakeLevel("local task = CTask('TASK_COIN') task:AddObject('coin') level:AddTask(task)");
  Object("coin", 300, 300, 1);
  RunLua("function GetAdditionalHintObjects(list) play_field:DeleteObject('coin') end");
  EXPECT_FALSE(level->GetPlayField()->PlayHintComposition());
  EXPECT_EQ(nullptr, level->GetPlayField()->GetHintTarget());
  EXPECT_TRUE(Heard({"PlayHintComposition"}).empty());
}

// The field, the inventory and the panel each: the mouse goes from A straight onto B, and the
// leave of A deletes B. B is not entered and not kept as the object under the mouse.
TEST_F(LevelReentrancyTest, TheNextObjectDeletedByTheLeaveOfTheLastIsNotEntered) {
  MakeLevel();
  Object("a", 200, 200, 1);
  Object("b", 300, 200, 1);
  RunLua("local inventory = play_field:GetLevelScreen():GetInventory() "
         "local panel = play_field:GetLevelScreen():GetPanel() "
         "inventory:CreateObject('i1', CreateAnimationByTextureName('box.png'), 600, 100, 5, 0, 1, 1) "
         "inventory:CreateObject('i2', CreateAnimationByTextureName('box.png'), 700, 100, 5, 0, 1, 1) "
         "local function Once(delete) "
         "  local done = false "
         "  return function() if not done then done = true delete() end end "
         "end "
         "HANDLERS.OnObjectMouseLeave = Once(function() play_field:DeleteObject('b') end) "
         "HANDLERS['Inventory.OnObjectMouseLeave'] = Once(function() inventory:DeleteObject('i2') end) "
         "HANDLERS.PanelOnObjectMouseLeave = Once(function() panel:DeleteObject('HOPanelCenterLeft') end)");
  struct Case {
    int fromX, fromY, toX, toY;
    std::function<const void*()> underMouse;
  };
  const Case cases[] = {
      {200, 200, 300, 200, [&] { return level->GetPlayField()->GetObjectUnderMouse(); }},
      {600, 100, 700, 100, [&] { return level->GetInventory()->GetObjectUnderMouse(); }},
      {128, 720, 384, 720, [&] { return level->GetPanel()->GetObjectUnderMouse(); }},
  };
  for (const Case& c : cases) {
    MouseMove(c.fromX, c.fromY);
    Frame();
    ASSERT_NE(nullptr, c.underMouse());
    MouseMove(c.toX, c.toY);
    Frame();
    EXPECT_EQ(nullptr, c.underMouse()) << c.toX << "," << c.toY;
  }
  EXPECT_EQ((Lines{"OnObjectMouseEnter a", "Inventory.OnObjectMouseEnter i1", "PanelOnObjectMouseEnter HOPanelLeft"}),
            Heard({"OnObjectMouseEnter", "Inventory.OnObjectMouseEnter", "PanelOnObjectMouseEnter"}));
}

TEST_F(LevelReentrancyTest, AFieldAndAPanelTakenOffTheirLevelOutliveIt) {
  MakeLevel("local task = CTask('TASK_COIN') task:AddObject('coin') level:AddTask(task)");
  CPlayField* field = level->GetPlayField();
  CPanel* panel = level->GetPanel();
  Object("coin", 300, 300, 1);
  RunLua("FIELD, PANEL = play_field, play_field:GetLevelScreen():GetPanel() "
         "FIELD:Detach() PANEL:Detach() FIELD:GetLevelScreen():DestroySelf()");
  MouseMove(300, 300);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(nullptr, field->GetLevelScreen());
  EXPECT_EQ(nullptr, panel->GetLevelScreen());
  RunLua("record('levels', FIELD:GetLevelScreen() == nil, PANEL:GetLevelScreen() == nil) "
         "PANEL:FillTaskList() "
         "FIELD:CreateObject('late', CreateAnimationByTextureName('box.png'), 500, 500, 1, 0, 1, 1)");
  EXPECT_EQ((Lines{"levels true true"}), Heard({"levels"}));
  EXPECT_TRUE(field->HasObject("late"));
  panel->ButtonPress("Hint");
  field->OnObjectFound(field->GetObject("coin"));
  EXPECT_FALSE(field->PlayHintComposition());
  Frame();
  EXPECT_EQ((Lines{"HintFailed"}), Heard({"HintFailed"}));
  RunLua("FIELD, PANEL = nil, nil");
  field->Destroy();
  panel->Destroy();
  Frame();
  Frame();
}

}  // namespace
