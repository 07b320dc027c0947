// The HUD panel in headless frames: the task lines with their counts, order and strike-through,
// the hint button with its delay, the keys and the mouse over the panel's own objects.
#include "src/Level/CPanel.h"

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "Tamberin/Saving/SPlayer.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Level/CPlayField.h"

namespace {

using Lines = std::vector<std::string>;
using Tamberin::CGameObjectBase;
using OrrinFramework::CTextEntity;
using Tamberin::CPanel;

// Adds a lookup of the text lines that a panel part holds among its children.
class CPanelTest : public testsupport::LevelFixture {
 protected:
  // Returns the index-th CTextEntity child of the panel part `part` and skips children of any
  // other type. The post-increment in `seen++ == index` counts only text children, so index 1 is
  // the second text line even when other children lie between them. It returns nullptr when the
  // part has fewer text lines. The part must exist, because the result of GetPanel is used without
  // a check.
  CTextEntity* Line(int part, size_t index = 0) const {
    CGameObjectBase* object = level->GetPanel()->GetPanel(part);
    size_t seen = 0;
    for (OrrinFramework::CEntity* child : object->GetChildren())
      if (auto* line = dynamic_cast<CTextEntity*>(child); line && seen++ == index) return line;
    return nullptr;
  }
};

// A three-object task first shows the plural key with its count. Each found and removed object
// lowers the count. At one the line shows the singular key without a number. An object that is
// found but not yet removed still counts.
TEST_F(CPanelTest, ALineCountsDownAndIsStruckWhenItsLastObjectArrives) {
  MakeLevel("local cups = CTask('TASK_CUP', 'TASK_CUPS') for i = 1, 3 do cups:AddObject('cup' .. i) end "
            "level:AddTask(cups)");
  CPanel* panel = level->GetPanel();
  Tamberin::CTask* cups = level->GetTask("cup1");
  CTextEntity* line = Line(0);
  ASSERT_NE(nullptr, line);
  EXPECT_EQ("3 cups", line->GetText());
  CTextEntity plain("plain");
  plain.SetFont("data/Font/myriad_pro18.fnt");
  plain.SetText(line->GetText());
  plain.SetScale(0.85f);
  // A plain entity with the same font, text and a scale of 0.85 must have the same width. The
  // panel line is therefore laid out at that scale with no extra spacing between letters.
  EXPECT_EQ(plain.GetWidth(), line->GetWidth()) << "laid-out lines keep no tracking";
  for (const char* name : {"cup1", "cup2"}) {
    cups->OnObjectFound(name);
    cups->RemoveObject(name);
  }
  panel->UpdateTaskLine(*cups);
  EXPECT_EQ("Cup", line->GetText());
  EXPECT_TRUE(panel->CanPanelBeShown(0));
  cups->OnObjectFound("cup3");
  panel->UpdateTaskLine(*cups);
  EXPECT_EQ("Cup", line->GetText()) << "in flight: still one";
  cups->RemoveObject("cup3");
  // The update is called twice after the task is done. The single strike child and the single
  // HideHOPanel entry below show that a repeated update adds nothing more.
  panel->UpdateTaskLine(*cups);
  panel->UpdateTaskLine(*cups);
  EXPECT_EQ("Cup", line->GetText());
  // The top byte of the colour is alpha, so 0x80 means the finished line is drawn about half
  // transparent.
  EXPECT_EQ(0x80u, line->GetColor() >> 24);
  EXPECT_FALSE(panel->CanPanelBeShown(0));
  EXPECT_EQ((Lines{"HideHOPanel HOPanelLeft"}), Heard({"HideHOPanel"}));
  EXPECT_EQ(1u, line->GetChildren().size()) << "one strike";
  // A frame is rendered so that the pixels can be read back.
  Frame();
  const int y = int(line->GetScrY());
  // ScrX is the centre of the line, so the scan starts half a width to its left. For example, a
  // width of 40 at ScrX 100 scans x from 80 to 119 on the line's centre row. Alpha is masked off,
  // and at least one pixel there must be grey 0x777777.
  const int x0 = int(line->GetScrX() - line->GetWidth() * 0.5f);
  bool grey = false;
  for (int x = x0; x < x0 + int(line->GetWidth()) && !grey; ++x) grey = (Pixel(x, y) & 0xFFFFFF) == 0x777777;
  EXPECT_TRUE(grey);
}

// Lines are ordered by width, widest first. When two lines have the same width, the task added
// later comes first.
TEST_F(CPanelTest, WiderLinesComeFirstAndTiesGoToTheLaterTask) {
  MakeLevel("for _, key in ipairs({'TASK_CUP', 'TASK_PLATE', 'TASK_COIN'}) do "
            "  local task = CTask(key) task:AddObject(key) level:AddTask(task) end");
  // "Coin" is the widest; the two "Cup" lines tie, and the plate came later.
  std::vector<std::string> order;
  // Each line is named after its task's key.
  for (size_t i = 0; i < 3; ++i) order.push_back(Line(0, i)->GetName());
  EXPECT_EQ((std::vector<std::string>{"TASK_COIN", "TASK_PLATE", "TASK_CUP"}), order);
  // Consecutive lines are spaced 18 units apart down the panel.
  EXPECT_EQ(Line(0, 0)->GetY() + 18.0f, Line(0, 1)->GetY());
  // Building the level sets the panel to mode 1 and shows all of its parts.
  EXPECT_EQ((Lines{"PanelSetMode 1", "ShowAllHOPanels"}), Heard({"PanelSetMode", "ShowAllHOPanels"}));
}

TEST_F(CPanelTest, TheHintWaitsOutItsDelay) {
  MakeLevel("local task = CTask('TASK_COIN') task:AddObject('coin') level:AddTask(task)");
  Object("coin", 300, 300, 1);
  CPanel* panel = level->GetPanel();
  // While a delay is still pending, a press of Hint is only reported. No hint plays and no
  // HintFailed is heard.
  panel->SetDelayTimer(12.5f);
  panel->ButtonPress("Hint");
  EXPECT_EQ((Lines{"PanelOnButtonPress Hint"}), Heard({"PanelOnButtonPress", "PlayHintComposition", "HintFailed"}));
  panel->SetDelayTimer(0.0f);
  // With the delay at zero, the press plays the hint, which yields two PlayHintComposition
  // entries. The delay is then restarted at 30.
  panel->ButtonPress("Hint");
  EXPECT_EQ(30.0f, panel->GetDelayTimer());
  EXPECT_EQ(2u, Heard({"PlayHintComposition"}).size());
  // Seven frames of 4.5 s add up to 31.5 s, which is more than the 30 s delay. The timer stops at
  // exactly 0 rather than going to -1.5, and the hint is enabled again.
  for (int i = 0; i < 7; ++i) Frame(4.5f);
  EXPECT_EQ(0.0f, panel->GetDelayTimer()) << "exactly 0 at the end";
  EXPECT_TRUE(panel->IsHintEnabled());
  // No player: the delay is kept all the same.
  ASSERT_EQ(nullptr, Tamberin::CGameManager::GetInstance()->GetCurrPlayer());
  panel->SetDelayTimer(5.0f);
  EXPECT_EQ(5.0f, panel->GetDelayTimer());
  // Part indices 4 and -1 are out of range: GetPanel returns nullptr and CanPanelBeShown returns
  // false for them.
  EXPECT_EQ(nullptr, panel->GetPanel(4));
  EXPECT_EQ(nullptr, panel->GetPanel(-1));
  EXPECT_FALSE(panel->CanPanelBeShown(7));
}

TEST_F(CPanelTest, WithAPlayerTheDelayIsSavedAsHintTimer) {
  auto* manager = Tamberin::CGameManager::GetInstance();
  // A current player exists before the level is made, so the panel can store the delay in that
  // player's game state.
  ASSERT_TRUE(manager->AddPlayer("Ann"));
  manager->SetCurrentPlayerByName("Ann", false);
  MakeLevel();
  level->GetPanel()->SetDelayTimer(12.5f);
  // The delay is saved as the text "12.5" under the "HintTimer" state.
  EXPECT_EQ("12.5", manager->GetCurrPlayer()->gameState.GetState("HintTimer").Get(0));
}

// Saved as "nan" or "inf", a delay that is no finite number would keep the hint away in every
// later session: the call is refused and changes nothing.
TEST_F(CPanelTest, ADelayThatIsNoFiniteNumberIsRefused) {
  auto* manager = Tamberin::CGameManager::GetInstance();
  ASSERT_TRUE(manager->AddPlayer("Ann"));
  manager->SetCurrentPlayerByName("Ann", false);
  // Makes the level a Lua global, so that the script below can reach the panel. The script clears
  // it again at its end.
  MakeLevel("LEVEL = level");
  CPanel* panel = level->GetPanel();
  panel->SetDelayTimer(12.5f);
  // Each non-finite value is passed through pcall. The log line records that the call failed and
  // whether the error message contains "finite".
  RunLua("for _, delay in ipairs({0/0, math.huge, -math.huge}) do "
         "  local ok, message = pcall(function() LEVEL:GetPanel():SetDelayTimer(delay) end) "
         "  Log('SetDelayTimer', tostring(ok), tostring(string.find(tostring(message), 'finite') ~= nil)) "
         "end "
         "LEVEL = nil");
  EXPECT_EQ(Lines(3, "SetDelayTimer false true"), Heard({"SetDelayTimer"}));
  EXPECT_EQ(12.5f, panel->GetDelayTimer());
  EXPECT_EQ("12.5", manager->GetCurrPlayer()->gameState.GetState("HintTimer").Get(0));
}

// The game's own panel script reads the delay back from the player's game state: a value saved
// as "nan" or "inf" before the panel refused them counts as no delay.
TEST_F(CPanelTest, TheGamesPanelScriptReadsASavedDelayThatIsNoFiniteNumberAsNone) {
  // Loads the game's panel.lua into a sandbox whose __index is _G. The sandbox stubs the creation
  // calls and gives a player whose state always has HintTimer holding SAVED. The panel's
  // SetDelayTimer logs the saved text next to the value that PanelOnSceneLoad passes to it.
  RunLua(std::string(R"(
    local stub = {}
    for _, name in ipairs({'SetLayer', 'AttachTo', 'SetXY', 'SetZ'}) do stub[name] = function() end end
    local env = setmetatable({CreateAnimationByTextureName = function() end,
                              CreateButton = function() return stub end}, {__index = _G})
    local panel = {CreateObject = function() return stub end, SetMode = function() end,
                   SetTaskListVisible = function() end,
                   SetDelayTimer = function(self, delay) Log('SetDelayTimer', SAVED, delay) end}
    local state = {HasState = function(self, name) return name == 'HintTimer' end,
                   GetState = function() return {Get = function() return SAVED end} end}
    env.GM = {GetCurrPlayer = function() return {gameState = state} end}
    local chunk = assert(loadfile(')") + VELA_SOURCE_DIR + R"(/data/Scripts/screens/panel.lua'))
    setfenv(chunk, env)()
    for _, saved in ipairs({'-nan', 'nan', 'inf', '-inf', '12.5'}) do
      SAVED = saved
      env.PanelOnSceneLoad(panel)
    end
    SAVED = nil
  )");
  // The four non-finite texts, including "-nan", all arrive as 0. "12.5" passes through unchanged.
  EXPECT_EQ((Lines{"SetDelayTimer -nan 0", "SetDelayTimer nan 0", "SetDelayTimer inf 0", "SetDelayTimer -inf 0",
                   "SetDelayTimer 12.5 12.5"}),
            Heard({"SetDelayTimer"}));
}

TEST_F(CPanelTest, EscapeAsksForTheMenuAndButtonsReportThemselves) {
  MakeLevel();
  // The key goes down in one frame and up in the next. This pair is what yields ShowIngameMenu.
  Key(true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  Frame();
  Key(false, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  Frame();
  level->GetPanel()->ButtonPress("Menu");
  // The Exit press adds nothing under these prefixes. After these calls the panel reports itself
  // paused.
  level->GetPanel()->ButtonPress("Hint");  // nothing to point at
  level->GetPanel()->ButtonPress("Exit");
  EXPECT_TRUE(level->GetPanel()->IsPaused());
  EXPECT_EQ((Lines{"ShowIngameMenu", "PanelOnButtonPress Menu", "HintFailed"}),
            Heard({"ShowIngameMenu", "PanelOnButtonPress", "HintFailed"}));
}

TEST_F(CPanelTest, APausedObjectIsNotEnteredRightAfterALeave) {
  MakeLevel();
  CPanel* panel = level->GetPanel();
  // Stops part 1, the CenterLeft part at x 384.
  panel->GetPanel(1)->Stop();
  MouseMove(128, 720);  // Left
  Frame();
  // Moving from Left straight onto the stopped part gives a leave for Left and a leave for
  // CenterLeft, but no enter. Coming from off the panel, the same spot gives an enter.
  MouseMove(384, 720);  // from Left straight onto the paused CenterLeft
  Frame();
  MouseMove(600, 100);  // off the panel
  Frame();
  MouseMove(384, 720);  // from nothing onto it
  Frame();
  EXPECT_EQ((Lines{"PanelOnObjectMouseEnter HOPanelLeft", "PanelOnObjectMouseLeave HOPanelLeft",
                   "PanelOnObjectMouseLeave HOPanelCenterLeft", "PanelOnObjectMouseEnter HOPanelCenterLeft"}),
            Heard({"PanelOnObjectMouseEnter", "PanelOnObjectMouseLeave"}));
}

TEST_F(CPanelTest, APanelWithoutAPartStillFillsItsList) {
  // SKIP_PART is set before the level is built, so building the level leaves that part out and
  // logs its absence once.
  RunLua("SKIP_PART = 'HOPanelCenterLeft'");
  MakeLevel("local task = CTask('TASK_COIN') task:AddObject('coin') level:AddTask(task)");
  EXPECT_EQ(1, LogEntries("The panel has no part HOPanelCenterLeft"));
  EXPECT_NE(nullptr, Line(0));
  CGameObject* coin = Object("coin", 300, 300, 1);
  level->GetPlayField()->OnObjectFound(coin);
  // Forty frames of 0.05 s give the coin 2 s to reach the panel and complete the task.
  for (int i = 0; i < 40; ++i) Frame(0.05f);
  EXPECT_EQ((Lines{"OnObjectReachPanel coin", "OnAllItemsFound"}), Heard({"OnObjectReach", "OnAllItems"}));
}

}  // namespace
