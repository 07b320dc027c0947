// The play field in headless frames: which object the mouse is over among overlapping ones, the
// events of a mouse that moves or stands while objects move, buttons over objects, the panel and
// empty space, and the field's own bookkeeping of objects by name.
#include "src/Level/CPlayField.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LevelFixture.h"
#include "Tamberin/Core/Script/CConsole.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "src/Level/CPanel.h"

namespace {

using Lines = std::vector<std::string>;
using Tamberin::CPlayField;

class CPlayFieldTest : public testsupport::LevelFixture {};

TEST_F(CPlayFieldTest, TheTopmostVisibleOpaqueObjectIsFound) {
  MakeLevel();
  CPlayField* field = level->GetPlayField();
  Object("low", 200, 200, 1);
  Object("high", 220, 200, 2);
  Object("twinA", 300, 300, 3);
  Object("twinB", 310, 300, 3);
  Object("hidden", 200, 200, 9)->SetVisible(false);
  Object("clear", 220, 200, 9)->SetOpacity(0.0f);
  Object("ignored", 300, 300, 9);
  field->IgnoreOnTestPoint("ignored");
  Object("holed", 500, 500, 9, "holed.png");
  Object("under", 500, 500, 1);
  const std::pair<velaVector, const char*> cases[] = {
      {{190, 200}, "low"},     // only the low one
      {{210, 200}, "high"},    // both: z wins over creation order
      {{305, 300}, "twinA"},   // equal z: the earlier
      {{325, 300}, "twinB"},   // only the later twin
      {{500, 500}, "under"},   // the hole of the top one lets the lower one through
      {{485, 500}, "holed"},   // the opaque rim of the top one
      {{700, 100}, nullptr},   // nothing
  };
  for (const auto& [point, name] : cases) {
    CGameObject* found = field->FindObjectByPos(point);
    EXPECT_EQ(name ? std::string(name) : std::string("none"), found ? found->GetName() : std::string("none"))
        << point.x << "," << point.y;
  }
  field->DoNotIgnoreOnTestPoint("ignored");
  EXPECT_EQ("ignored", field->FindObjectByPos({305, 300})->GetName());
  EXPECT_EQ(9.0f, field->GetMaxObjectZ());
}

TEST_F(CPlayFieldTest, NamesAreUniqueAndUnknownNamesDoNothing) {
  MakeLevel();
  CPlayField* field = level->GetPlayField();
  EXPECT_EQ(-1.0f, field->GetMaxObjectZ());
  CGameObject* first = Object("cup", 100, 100, 1);
  Tamberin::CAnimation* second = Tamberin::CreateAnimationByTextureName("box.png");
  EXPECT_EQ(first, field->CreateObject("cup", second, 0, 0, 0, 0, 1, 1));
  delete second;  // left to the caller
  EXPECT_EQ(1, LogEntries("Trying to create object with dublicating name, \t\t\t\t\treference to existing "
                          "object returned instead - cup"));
  EXPECT_EQ(field, first->GetParent());
  EXPECT_EQ(first, level->GetObject("cup")) << "registered with the level";

  EXPECT_EQ(nullptr, field->GetObject("none"));
  field->RemoveObject("none");
  field->DeleteObject("none");
  RunLua("assert(play_field:GetObject('none') == nil) play_field:DeleteObject('none')");
  EXPECT_TRUE(LuaErrors().empty());

  field->RemoveObject("cup");
  EXPECT_FALSE(field->HasObject("cup"));
  EXPECT_FALSE(level->HasObject("cup"));
  EXPECT_EQ(nullptr, first->GetParent());
  EXPECT_FALSE(first->IsDestroyed()) << "removed, not deleted";
  first->Destroy();
}

// An object is about its picture: handed an animation that another owner holds (a getter's), it
// draws a copy and the owner keeps its own; a script's own animation it takes over. The owner
// draws on after the object went, and deletes its animation once.
TEST_F(CPlayFieldTest, CreateObjectCopiesAnAnimationAnotherOwnerHolds) {
  MakeLevel();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"holder = CreateCompositionSequence() holder:AttachTo(play_field) holder:Play() "
       "local e = CreateCompositionElement('box.png') holder:AddElement(e) x = e:GetTexture()",
       "kept 40"},
      {"holder = play_field:CreateObject('h', CreateAnimationByTextureName('box.png'), 50, 50, 0, 0, 1, 1) "
       "x = holder:GetAnimation()",
       "kept 40"},
      {"holder = play_field:GetLevelScreen():CreateAnimation('box.png') x = holder:GetAnimation()", "kept 40"},
      {"x = CreateAnimationByTextureName('box.png')", "kept false object was deleted"},
  };
  for (const auto& [make, kept] : cases) {
    SCOPED_TRACE(make);
    RunLua(make);
    Frame();
    RunLua("play_field:CreateObject('o', x, 100, 100, 0, 0, 1, 1) play_field:DeleteObject('o')");
    Frame();
    Frame();
    RunLua("local ok, width = pcall(function() return x:GetWidth() end) "
           "if ok then record('kept', width) else record('kept', ok, string.match(width, 'object was deleted')) end "
           "if holder then holder:Destroy() end x, holder = nil, nil collectgarbage()");
    Frame();
    Frame();
    EXPECT_EQ(Lines{kept}, Heard({"kept"}));
    RunLua("calls = {}");
  }
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

TEST_F(CPlayFieldTest, TheFieldLooksAgainEveryFrame) {
  MakeLevel();
  CGameObject* a = Object("a", 200, 200, 1);
  Object("b", 300, 200, 1);
  RunLua("QUIET.OnMouseMove = nil QUIET.OnUpdateCursorOverObject = nil");
  MouseMove(200, 200);
  Frame();
  Frame();
  a->SetX(600);  // moves away under the still mouse
  Frame();
  MouseMove(300, 200);  // from nothing onto b
  Frame();
  EXPECT_EQ((Lines{"OnMouseMove (0,0) (200,200)", "OnObjectMouseEnter a", "OnUpdateCursorOverObject a",
                   "OnMouseMove (200,200) (200,200)", "OnUpdateCursorOverObject a",
                   "OnMouseMove (200,200) (200,200)", "OnObjectMouseLeave a", "OnMouseMove (200,200) (300,200)",
                   "OnObjectMouseEnter b", "OnUpdateCursorOverObject b"}),
            Heard({"OnMouseMove", "OnObjectMouse", "OnUpdateCursor"}));
}

TEST_F(CPlayFieldTest, FromOneObjectOntoAnotherInOneFrame) {
  MakeLevel();
  Object("a", 200, 200, 1);
  Object("b", 300, 200, 1);
  MouseMove(200, 200);
  Frame();
  MouseMove(300, 200);
  Frame();
  EXPECT_EQ((Lines{"OnObjectMouseEnter a", "OnObjectMouseLeave a", "OnObjectMouseEnter b"}),
            Heard({"OnObjectMouse"}));
}

TEST_F(CPlayFieldTest, ButtonsOverObjectsEmptySpaceAndThePanel) {
  MakeLevel();
  Object("cup", 200, 200, 1);
  MouseMove(200, 200);
  Frame();
  // Press and release in one frame both reach the field.
  MouseButton(true, 200, 200);
  MouseButton(false, 200, 200);
  Frame();
  MouseMove(700, 100);
  Frame();
  Click(700, 100);
  MouseMove(128, 720);  // a panel part
  Frame();
  Click(128, 720);
  EXPECT_EQ((Lines{"OnObjectMouseDown cup", "OnObjectMouseUp cup", "OnToolApply ''", "OnObjectMouseUp nil",
                   "PanelOnObjectMouseEnter HOPanelLeft", "OnToolApply ''", "PanelOnObjectMouseDown HOPanelLeft",
                   "OnObjectMouseUp nil", "PanelOnObjectMouseUp HOPanelLeft"}),
            Heard({"OnObjectMouseDown", "OnObjectMouseUp", "OnToolApply", "PanelOnObjectMouse"}));
}

TEST_F(CPlayFieldTest, AFieldStoppedInItsUpdateTakesNoPressButTheRelease) {
  MakeLevel();
  Object("cup", 200, 200, 1);
  MouseMove(200, 200);
  Frame();
  RunLua("HANDLERS.OnUpdate = function() play_field:Stop() end");
  MouseButton(true, 200, 200);
  MouseButton(false, 200, 200);
  Frame();
  Frame();  // stopped: nothing more
  EXPECT_EQ((Lines{"OnObjectMouseUp cup"}), Heard({"OnObjectMouseDown", "OnObjectMouseUp", "OnToolApply"}));
}

TEST_F(CPlayFieldTest, FoundObjectsLeaveTheFieldAfterTwoLeaves) {
  MakeLevel("local task = CTask('TASK_COIN') task:AddObject('coin') level:AddTask(task)");
  CGameObject* coin = Object("coin", 200, 200, 1);
  CGameObject* vase = Object("vase", 400, 200, 1);
  MouseMove(200, 200);
  Frame();
  level->GetPlayField()->OnObjectFound(coin);
  EXPECT_FALSE(level->GetPlayField()->HasObject("coin"));
  EXPECT_FALSE(coin->IsDestroyed());
  // Not a task object: no flight, and it stays in the field.
  level->GetPlayField()->OnObjectFound(vase);
  EXPECT_TRUE(level->GetPlayField()->HasObject("vase"));
  EXPECT_EQ(level->GetPlayField(), vase->GetParent());
  EXPECT_EQ(1, level->GetFlightsInProgress());
  EXPECT_EQ((Lines{"OnObjectMouseEnter coin", "OnObjectMouseLeave coin", "OnObjectFound coin",
                   "OnObjectMouseLeave coin", "OnObjectMouseLeave vase", "OnObjectFound vase"}),
            Heard({"OnObjectMouse", "OnObjectFound"}));
}

TEST_F(CPlayFieldTest, TrackingWritesTheObjectUnderTheMouseToTheConsole) {
  MakeLevel();
  Object("cup1", 200, 200, 1);
  RunLua("SetTrackObjectUnderMouse(true) assert(GetTrackObjectUnderMouse())");
  auto* console = Tamberin::CConsole::Instance();
  const size_t before = console->GetOutput().size();
  MouseMove(200, 200);
  Frame();
  ASSERT_LT(before, console->GetOutput().size());
  EXPECT_EQ("Obj under mouse:cup1", console->GetOutput().back());
}

}  // namespace
