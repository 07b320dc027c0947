/*
 * Runs panel.lua, keeps the four part objects it made, and each tick counts down the hint delay,
 * tracks the top object of its own under the mouse and forwards mouse and button events to global
 * Lua functions. FillTaskList builds one text line per level task, ordered by measured width and
 * laid out in columns over the parts. taskLines_ maps each task's singular text to its line, and
 * partLines_ holds each part's lines that are not struck yet. Striking a part's last line calls
 * "HideHOPanel". fills_ lets a fill notice that a handler started another fill meanwhile.
 */
#include "src/Level/CPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Audio/CAudioManager.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "Tamberin/Core/Utils/StringUtils.h"
#include "platform/VirtualKeys.h"
#include "scene/CSpriteExEntity.h"
#include "scene/EntityManager.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Level/CLevelScreen.h"
#include "src/Level/CPlayField.h"
#include "src/Level/ObjectHitTest.h"
#include "src/Level/ScriptEvents.h"

namespace Tamberin {

using OrrinFramework::CTextEntity;

namespace {

// The index in this table is also the index into parts_ and partLines_. FillTaskList puts column 3
// and every later column on index 3.
const char* const kPartNames[CPanel::kPartCount] = {"HOPanelLeft", "HOPanelCenterLeft", "HOPanelCenterRight",
                                                    "HOPanelRight"};
const char kTaskFont[] = "data/Font/myriad_pro18.fnt";
const char kScript[] = "data/Scripts/screens/panel.lua";
// Used both on real lines and on the probe widths in MeasureDisplayOrder, so the order reflects
// the scaled width.
const float kLineScale = 0.85f;

}  // namespace

// The script runs first so that "PanelOnSceneLoad" exists and can make the parts that GetObject
// then looks up.
CPanel::CPanel(CLevelScreen* level) : CGameScreen(""), level_(level) {
  CScriptManager::Instance()->DoFile(kScript);
  CallGlobal("PanelOnSceneLoad", this);
  for (int i = 0; i < kPartCount; ++i) {
    parts_[i] = GetObject(kPartNames[i]);
    if (!parts_[i]) CGameLog::Instance().Warning(std::string("The panel has no part ") + kPartNames[i]);
  }
}

void CPanel::Render() {}

void CPanel::Update(float dt) {
  CScreenEx::Update(dt);
  CallGlobal("PanelOnUpdate", dt);
  // The countdown goes through SetDelayTimer, so outside modes -1 and 3 every tick also rewrites
  // "HintTimer". For example, a delay of 0.5 and a dt of 0.7 clamp to 0, and after that this
  // branch stops running.
  if (delayTimer_ > 0.0f) SetDelayTimer(dt < delayTimer_ ? delayTimer_ - dt : 0.0f);
  // With no engine, no input is read, but the Lua update and the countdown still run.
  if (!GetEngine()) return;
  TrackMouse();
  VELA* vela = GetEngine()->GetVela();
  // Down and up go only to the object TrackMouse settled on this tick. The watched pointer yields
  // null once that object is destroyed.
  if (CGameObjectBase* object = objectUnderMouse_.Get(); object && vela->Input_KeyPressed(platform::VK_LBUTTON))
    CallGlobal("PanelOnObjectMouseDown", object);
  if (CGameObjectBase* object = objectUnderMouse_.Get(); object && vela->Input_KeyReleased(platform::VK_LBUTTON))
    CallGlobal("PanelOnObjectMouseUp", object);
  if (vela->Input_KeyPressed(platform::VK_ESCAPE)) CallGlobal("ShowIngameMenu");
}

// Only a moving mouse looks again. A paused object is not entered right after a leave.
void CPanel::TrackMouse() {
  float x = 0.0f, y = 0.0f;
  GetEngine()->GetVela()->Input_ReadMouse(&x, &y);
  // mouseX_ and mouseY_ start at 0, so a mouse that rests exactly at (0,0) is not looked at until
  // it moves.
  if (x == mouseX_ && y == mouseY_) return;
  CGameObjectBase* previous = objectUnderMouse_.Get();
  // Names added through IgnoreOnTestPoint are skipped by the hit test.
  CGameObjectBase* current = TopObjectAt(GetObjects(), ignored_, velaVector(x, y));
  objectUnderMouse_ = current;
  // If the object under the mouse stays the same, nothing fires. Moving from an object to empty
  // space fires only the leave.
  if (previous && previous != current) {
    CallGlobal("PanelOnObjectMouseLeave", previous);
    // The leave handler may change what lies under the mouse, so the enter fires only if current
    // is still the object found.
    if (current && StillUnderMouse(objectUnderMouse_, *this, current) && !current->IsPaused())
      CallGlobal("PanelOnObjectMouseEnter", current);
  } else if (!previous && current) {
    CallGlobal("PanelOnObjectMouseEnter", current);
  }
  // The position is stored only after a look, so the next tick compares against the position that
  // was actually tested.
  mouseX_ = x;
  mouseY_ = y;
}

void CPanel::Deactivate() {
  // The leave fires before the pointer is cleared, so a hover on the panel always ends with a
  // leave. After reactivation an unmoved mouse enters nothing until it moves.
  if (CGameObjectBase* object = objectUnderMouse_.Get()) CallGlobal("PanelOnObjectMouseLeave", object);
  objectUnderMouse_ = nullptr;
  CGameScreen::Deactivate();
}

void CPanel::ButtonPress(const std::string& name) {
  // The click sound plays for every button, including "Exit" and a refused "Hint".
  if (GetEngine() && GetEngine()->GetAudioManager()) GetEngine()->GetAudioManager()->PlaySound("Menu_button_click", false);
  if (name == "Exit") {
    Stop();
    return;
  }
  // While the delay runs or a mini-game is on, "Hint" falls through to "PanelOnButtonPress" like
  // any other name.
  if (name == "Hint" && IsHintEnabled() && !inMiniGame_) {
    CLevelScreen* level = level_.Get();
    CPlayField* field = level ? level->GetPlayField() : nullptr;
    // With no level, no play field or no hint candidate, "HintFailed" is called and the delay is
    // not restarted.
    if (field && field->PlayHintComposition())
      SetDelayTimer(kHintDelay);
    else
      CallGlobal("HintFailed");
    return;
  }
  CallGlobal("PanelOnButtonPress", name);
}

void CPanel::SetMode(int mode) {
  // mode_ changes only after "PanelSetMode" returns, so during that call GetMode still gives the
  // old mode, and a throwing handler leaves it unchanged.
  if (mode == mode_) return;
  CallGlobal("PanelSetMode", mode);
  mode_ = mode;
}

void CPanel::SetDelayTimer(float seconds) {
  // Saved as "nan" or "inf", such a delay would keep the hint away in every later session.
  if (!std::isfinite(seconds))
    throw std::invalid_argument("SetDelayTimer: the delay must be a finite number of seconds, not " + ToString(seconds));
  // The value is stored before the mode check, so in modes -1 and 3 the delay lives only in
  // memory. With no current player it is not saved either.
  delayTimer_ = seconds;
  if (mode_ == -1 || mode_ == 3) return;
  if (SPlayer* player = CGameManager::GetInstance()->GetCurrPlayer())
    player->gameState.SetState("HintTimer", ToString(seconds));
}

void CPanel::SetTaskListVisible(bool visible) {
  // Kept so that lines created by a later FillTaskList start with the same visibility.
  taskListVisible_ = visible;
  for (auto& [name, line] : taskLines_) {
    if (CTextEntity* entity = line.Get()) visible ? entity->Show() : entity->Hide();
  }
}

bool CPanel::CanPanelBeShown(int index) const {
  // A part can be shown only while it still carries a line that is not struck through.
  return index >= 0 && index < kPartCount && !partLines_[size_t(index)].empty();
}

CGameObjectBase* CPanel::GetPanel(int index) const {
  return index >= 0 && index < kPartCount ? parts_[size_t(index)].Get() : nullptr;
}

CTextEntity* CPanel::Line(const std::string& taskName) const {
  const auto it = taskLines_.find(taskName);
  // A destroyed line reads as null, just like a task without a line.
  return it == taskLines_.end() ? nullptr : it->second.Get();
}

velaVector CPanel::GetTaskTextPos(const std::string& taskName) const {
  const CTextEntity* line = Line(taskName);
  return line ? velaVector(line->GetScrX(), line->GetScrY()) : velaVector(GetScrX(), GetScrY());
}

void CPanel::UpdateTaskLine(const CTask& task) {
  // Lines are keyed by the task's singular text, the same key that FindTask matches.
  if (CTextEntity* line = Line(task.GetTextSingular())) SetTaskLineText(task, *line);
}

void CPanel::SetTaskLineText(const CTask& task, CTextEntity& line) {
  // Objects in flight count too, so a task whose last object is still flying shows 1 and is not
  // struck yet.
  const unsigned count = task.GetNumberOfObjects() + task.GetNumberInFlight();
  const CStringTable& table = CStringTable::Instance();
  if (count >= 2) {
    const std::string plural = table.GetString(task.GetTextPlural());
    std::string text(plural.size() + 16, '\0');
    // For example, count 3 and plural text "keys" give "3 keys". The 16 spare bytes hold the
    // number, the space and the terminator, and the resize trims to the length snprintf reports.
    text.resize(size_t(std::snprintf(text.data(), text.size(), "%i %s", int(count), plural.c_str())));
    line.SetText(text);
  } else {
    line.SetText(table.GetString(task.GetTextSingular()));
    // A line that StrikeTaskLine reports gone is not touched again.
    if (count == 0 && !StrikeTaskLine(line)) return;
  }
  line.SetScale(kLineScale);
  if (line.GetText().empty()) CGameLog::Instance().Warning("Task text is empty for " + task.GetTextSingular());
}

bool CPanel::StrikeTaskLine(CTextEntity& line) {
  const auto set = std::find_if(partLines_.begin(), partLines_.end(), [&](const auto& lines) { return lines.count(&line); });
  // A line in no part's set is left alone. That covers an already struck line, so a rewrite never
  // adds a second strike, and the unmanaged probe of MeasureDisplayOrder.
  if (set == partLines_.end()) return true;
  set->erase(&line);
  if (set->empty()) {
    const CWatchedPointer<CTextEntity> watched = &line;
    if (CGameObjectBase* part = parts_[size_t(set - partLines_.begin())].Get()) CallGlobal("HideHOPanel", part);
    // The watch is taken before "HideHOPanel", because a refill inside it destroys this line.
    if (!watched.Get() || watched->IsDestroyed()) return false;
  }
  auto* strike = new CSpriteExEntity();
  strike->SetSprite("");
  strike->AttachTo(&line);
  strike->SetZ(2.0f);
  const float width = line.GetWidth();
  strike->SetXY(-width * 0.5f, 0.0f);
  // For example, width 100 and 20 characters give 5 per character, so the scale is 104 and the
  // offset is -50. Empty text uses 8 per character.
  const float character = line.GetText().empty() ? 8.0f : width / float(line.GetText().size());
  strike->SetScaleX(width + character * 0.8f);
  strike->SetColor(0xFF777777u);
  if (OrrinFramework::EntityManager* manager = line.GetManager()) manager->Add(strike);
  // Keeps the line's lower 24 colour bits and sets the top byte to 0x80.
  line.SetColorValue((line.GetColor() & 0x00FFFFFFu) | 0x80000000u);
  return true;
}

// A linear search; when two tasks share a singular text, the first one wins.
const CTask* CPanel::FindTask(const std::string& name) const {
  const CLevelScreen* level = level_.Get();
  if (!level) return nullptr;
  for (const CTask& task : level->GetTasks())
    if (task.GetTextSingular() == name) return &task;
  return nullptr;
}

// The probe is never added to a manager. The width uses the counts at the moment of measuring, and
// FillTaskList caches the result.
std::vector<std::string> CPanel::MeasureDisplayOrder(const CLevelScreen& level) {
  std::vector<std::pair<float, std::string>> widths;
  const std::list<CTask>& tasks = level.GetTasks();
  for (auto task = tasks.rbegin(); task != tasks.rend(); ++task) {
    CTextEntity probe(task->GetTextSingular());
    probe.SetFont(kTaskFont);
    probe.SetTracking(10.0f);
    SetTaskLineText(*task, probe);
    widths.emplace_back(probe.GetWidth() * kLineScale, task->GetTextSingular());
  }
  // Walked from the last task, so a stable sort puts the later of two equal widths first.
  std::stable_sort(widths.begin(), widths.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> order;
  for (const auto& entry : widths) order.push_back(entry.second);
  return order;
}

// Every strike may call "HideHOPanel", whose handler may fill the list anew; nothing of the
// list is held across a strike, and once another fill began this one stops: that fill is whole.
void CPanel::FillTaskList() {
  // Outside mode 1 nothing changes and "ShowAllHOPanels" is not called.
  if (mode_ != 1) return;
  // This ticket is compared with fills_ after every step that may run script, to detect a nested
  // fill.
  const unsigned fill = ++fills_;
  for (auto& [name, line] : taskLines_)
    if (CTextEntity* entity = line.Get()) entity->Destroy();
  taskLines_.clear();
  // The destroyed lines leave their parts too, so a later strike finds the part it belongs to.
  for (auto& lines : partLines_) lines.clear();
  CLevelScreen* level = level_.Get();
  if (level && level->GetNTasks() > 0) {
    if (displayOrder_.empty()) displayOrder_ = MeasureDisplayOrder(*level);
    // The order is computed once and never cleared here, so a task added after the first fill gets
    // no line. The loop iterates a copy.
    const std::vector<std::string> order = displayOrder_;
    int column = 0;
    float x = 0.0f, y = -15.0f;
    for (const std::string& name : order) {
      // Tasks that the level no longer has are skipped.
      if (!FindTask(name)) continue;
      auto* made = new CTextEntity(name);
      taskListVisible_ ? made->Show() : made->Hide();
      made->SetZ(1.0f);
      made->SetFont(kTaskFont);
      made->SetTextAlignment(2);
      // Columns 0 to 2 go to parts 0 to 2, and any later column goes to part 3.
      const int index = column < 3 ? column : 3;
      if (CGameObjectBase* part = parts_[size_t(index)].Get()) made->AttachTo(part);
      partLines_[size_t(index)].insert(made);
      if (OrrinFramework::EntityManager* manager = GetManager()) manager->Add(made);
      taskLines_[name] = made;
      // The names are copied because a strike may refill taskLines_ while the loop runs. Every
      // line written so far is rewritten, and a zero count strikes it.
      std::vector<std::string> written;
      for (const auto& entry : taskLines_) written.push_back(entry.first);
      for (const std::string& lineName : written) {
        const CTask* lineTask = FindTask(lineName);
        if (CTextEntity* entity = Line(lineName); entity && lineTask) SetTaskLineText(*lineTask, *entity);
        if (fills_ != fill) return;
      }
      // The line is looked up again because a rewrite may have destroyed it.
      CTextEntity* line = Line(name);
      if (!line) continue;
      line->SetXY(x, y);
      y += column <= 3 ? 18.0f : -18.0f;
      // If the centre-left part's GetY equals its GetScrY, the limit is 40. Lines then land at y
      // -15, 3, 21 and 39, and y 57 starts a new column, so each column holds four lines. Without
      // that part, every line stays in column 0.
      if (CGameObjectBase* centerLeft = parts_[1].Get(); centerLeft && (centerLeft->GetY() + 40.0f) - centerLeft->GetScrY() < y) {
        ++column;
        x = -5.0f;
        y = column <= 3 ? -15.0f : -87.0f;
      }
      // Here only GetNumberOfObjects counts, so a task whose remaining objects are all in flight
      // is struck as well.
      if (const CTask* task = FindTask(name); task && task->GetNumberOfObjects() == 0) {
        StrikeTaskLine(*line);
        if (fills_ != fill) return;
      }
    }
  }
  // Reached only by a fill that no nested fill interrupted, and also reached when the level has no
  // tasks.
  CallGlobal("ShowAllHOPanels");
}

float GetStartHintTimer() { return CPanel::kHintDelay; }
// The mini-game time is a fixed 60 seconds, and the hint delay is the 30 seconds that a used hint
// sets.
float GetStartMiniGameTimer() { return 60.0f; }

}  // namespace Tamberin
