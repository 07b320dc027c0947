// The level's heads-up panel: a game screen whose objects panel.lua makes, four of them the parts
// "HOPanelLeft", "HOPanelCenterLeft", "HOPanelCenterRight" and "HOPanelRight" that carry one text
// line per task. It picks the object under the mouse among its own objects, reports the mouse,
// its buttons and its mode to global Lua functions, and counts down the hint delay.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/CGameScreen.h"
#include "gui/CTextEntity.h"
#include "src/Level/CWatchedPointer.h"

namespace Tamberin {

class CLevelScreen;
class CTask;

class CPanel : public CGameScreen {
 public:
  static constexpr int kPartCount = 4;
  static constexpr float kHintDelay = 30.0f;

  // Runs panel.lua, calls "PanelOnSceneLoad" and looks the four parts up; a missing part is
  // warned about and skipped wherever it is needed.
  explicit CPanel(CLevelScreen* level);

  void Update(float dt) override;
  void Render() override;
  // The mouse-over ends.
  void Deactivate() override;
  // "Exit" stops the panel; "Hint" plays a hint when it is due; the rest goes to
  // "PanelOnButtonPress".
  void ButtonPress(const std::string& name) override;
  void OnButtonDown(const std::string& name) override { ButtonPress(name); }

  // In mode 1 only: lays the task lines out anew. A handler it calls may fill the list again: that
  // fill stands and the outer one stops.
  void FillTaskList();
  // The screen position of the task's line; the panel's own position for a task without one.
  velaVector GetTaskTextPos(const std::string& taskName) const;
  // Rewrites the task's line; nothing for a task without one.
  void UpdateTaskLine(const CTask& task);
  // Null once the level is gone (a script may take the panel off its level first).
  CLevelScreen* GetLevelScreen() const { return level_.Get(); }
  // "PanelSetMode" when the mode changes.
  void SetMode(int mode);
  int GetMode() const { return mode_; }
  void IgnoreOnTestPoint(const std::string& name) { ignored_.insert(name); }
  CGameObjectBase* GetObjectUnderMouse() const { return objectUnderMouse_.Get(); }
  bool IsHintEnabled() const { return delayTimer_ <= 0.0f; }
  // Outside modes -1 and 3 also writes "HintTimer" into the current player's game state. A delay
  // that is not a finite number throws std::invalid_argument (a Lua error) and changes nothing.
  void SetDelayTimer(float seconds);
  float GetDelayTimer() const { return delayTimer_; }
  bool IsInMiniGame() const { return inMiniGame_; }
  void SetInMiniGame(bool inMiniGame) { inMiniGame_ = inMiniGame; }
  bool IsTaskListVisible() const { return taskListVisible_; }
  void SetTaskListVisible(bool visible);
  // False outside 0..3.
  bool CanPanelBeShown(int index) const;
  // Null outside 0..3.
  CGameObjectBase* GetPanel(int index) const;

 private:
  void SetTaskLineText(const CTask& task, OrrinFramework::CTextEntity& line);
  // False when "HideHOPanel" took the line away (a refill, the level's end): it is left as it is.
  bool StrikeTaskLine(OrrinFramework::CTextEntity& line);
  void TrackMouse();
  // The tasks by decreasing line width, the later task first on a tie.
  std::vector<std::string> MeasureDisplayOrder(const CLevelScreen& level);
  const CTask* FindTask(const std::string& name) const;
  OrrinFramework::CTextEntity* Line(const std::string& taskName) const;

  std::array<CWatchedPointer<CGameObjectBase>, kPartCount> parts_;
  CWatchedPointer<CLevelScreen> level_;
  std::map<std::string, CWatchedPointer<OrrinFramework::CTextEntity>> taskLines_;
  bool taskListVisible_ = true;
  CWatchedPointer<CGameObjectBase> objectUnderMouse_;
  float mouseX_ = 0.0f;
  float mouseY_ = 0.0f;
  float delayTimer_ = 0.0f;
  bool inMiniGame_ = false;
  std::vector<std::string> displayOrder_;
  std::set<std::string> ignored_;
  int mode_ = -1;
  // Counts the fills begun, so a fill can tell that another began inside it.
  unsigned fills_ = 0;
  // Lines on each part not struck through yet; identities only, never followed.
  std::array<std::set<const OrrinFramework::CTextEntity*>, kPartCount> partLines_;
};

// The hint's delay after use and the mini-game's time.
float GetStartHintTimer();
float GetStartMiniGameTimer();

}  // namespace Tamberin
