// The level's tasks: copies taken when added, the string-table check of their keys, the level's
// answers by task and object name, and the task states removed from the player's game state.
#include "src/Level/CLevelScreen.h"

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "Tamberin/Core/Script/CConsole.h"
#include "Tamberin/Saving/SPlayer.h"
#include "src/Base/GameManager/CGameManager.h"

namespace {

class CLevelScreenTest : public testsupport::LevelFixture {};

TEST_F(CLevelScreenTest, TasksAreCopiedWhenAdded) {
  // The second AddObject runs after AddTask, so the level's copy only ever holds cup1.
  MakeLevel("TASK = CTask('TASK_CUP', 'TASK_CUPS') TASK:AddObject('cup1') level:AddTask(TASK) "
            "TASK:AddObject('cup2')");
  EXPECT_TRUE(level->IsTaskObject("cup1"));
  EXPECT_FALSE(level->IsTaskObject("cup2")) << "added to the script's task after the level took its copy";
  EXPECT_TRUE(level->HasTask("TASK_CUP"));
  EXPECT_FALSE(level->HasTask("TASK_COIN"));
  EXPECT_EQ(1, level->GetNTasks());
  // GetTask looks a task up by one of its object names, not by its key.
  EXPECT_EQ(nullptr, level->GetTask("cup2"));
  // From Lua, cup1's task gives its plural key, an unknown object gives nil, and HasTask takes the
  // task object itself.
  RunLua("local level = play_field:GetLevelScreen() "
         "record('task', level:GetTask('cup1'):GetTextPlural(), level:GetTask('none') == nil, level:HasTask(TASK))");
  EXPECT_EQ(std::vector<std::string>{"task TASK_CUPS true true"}, Heard({"task"}));
}

TEST_F(CLevelScreenTest, MissingAndEmptyTextsAreShownInTheConsole) {
  auto* console = Tamberin::CConsole::Instance();
  // The console is hidden first, so the last check shows that a localization message makes it
  // visible.
  console->SetVisible(false);
  const size_t before = console->GetOutput().size();
  // Only the keys in the first argument are checked. TASK_COIN and TASK_CUP are found, and the
  // empty second argument draws no warning.
  RunLua("CTask('TASK_COIN') CTask('TASK_CUP', '') CTask('TASK_EMPTY') CTask('TASK_NONE', 'TASK_CUPS')");
  // Only the lines written after the count taken in `before` are compared, so earlier console
  // output does not matter.
  const std::vector<std::string> lines(console->GetOutput().begin() + std::ptrdiff_t(before),
                                       console->GetOutput().end());
  EXPECT_EQ((std::vector<std::string>{"WARNING: String \"TASK_EMPTY\" has empty localization",
                                      "ERROR: String \"TASK_NONE\" was not found in localization"}),
            lines);
  EXPECT_TRUE(console->IsVisible());
}

TEST_F(CLevelScreenTest, TaskStatesLeaveTheCurrentPlayer) {
  MakeLevel("for _, key in ipairs({'TASK_CUP', 'TASK_KEY'}) do level:AddTask(CTask(key)) end");
  // No player: nothing to do.
  RunLua("play_field:GetLevelScreen():RemoveTasksActiveStates('tag')");
  auto* manager = Tamberin::CGameManager::GetInstance();
  ASSERT_TRUE(manager->AddPlayer("Ann"));
  manager->SetCurrentPlayerByName("Ann", false);
  Tamberin::CGameState& state = manager->GetCurrPlayer()->gameState;
  // Each state value reads as the level name with the task key in parentheses. The third one
  // belongs to another level and must survive.
  for (const char* value : {"TestLevel(TASK_CUP)", "TestLevel(TASK_KEY)", "Other(TASK_CUP)"})
    state.AddState("TaskIsActive", value, "tag");
  // With a player set, only this level's entries for its own tasks are removed from the tag's
  // TaskIsActive state.
  RunLua("play_field:GetLevelScreen():RemoveTasksActiveStates('tag')");
  EXPECT_FALSE(state.GetState("TaskIsActive", "tag").HasValue("TestLevel(TASK_CUP)"));
  EXPECT_FALSE(state.GetState("TaskIsActive", "tag").HasValue("TestLevel(TASK_KEY)"));
  EXPECT_TRUE(state.GetState("TaskIsActive", "tag").HasValue("Other(TASK_CUP)"));
  // This covers the earlier call made with no current player as well.
  EXPECT_TRUE(LuaErrors().empty());
}

}  // namespace
