// GUI controls in whole headless frames: which of several overlapping controls gets the mouse,
// what makes a click, key equivalents, the rectangle, and the action reaching Lua.
#include <gtest/gtest.h>
#include <luabind/luabind.hpp>
#include <sndfile.h>

#include <algorithm>

#include "AudioFiles.h"
#include "SceneHarness.h"
#include "Tamberin/Core/Script/CPointer.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CGUIControl.h"
#include "platform/fake/FakeAudioDevice.h"

namespace {

using OrrinFramework::CGUIControl;
using Lines = std::vector<std::string>;

// Writes its mouse and button events into a shared journal ("a over 1", "a left 0").
class JournalControl : public CGUIControl {
 public:
  // The name is set at construction, so each journal entry carries the control's name.
  JournalControl(Lines* journal, const std::string& name) : journal_(journal) { SetName(name); }
  void OnMouseOver(bool over) override { Note(" over ", over); }
  void OnLeftMouseButton(bool down) override {
    Note(" left ", down);
    // The journal entry is written first, then the base handler runs, keeping the control's press
    // tracking and its action working.
    CGUIControl::OnLeftMouseButton(down);
  }

 private:
  void Note(const char* what, bool value) { journal_->push_back(GetName() + what + (value ? "1" : "0")); }
  Lines* journal_;
};

// Counts its runs; optionally runs a step of its own first.
class CountingAction : public CGUIControl::Action {
 public:
  // The optional step runs after the count is taken, which lets a test change the control list
  // from inside an action.
  explicit CountingAction(int* runs, std::function<void(CGUIControl*)> step = {}) : runs_(runs), step_(step) {}
  void Invoke(CGUIControl* control) override {
    ++*runs_;
    if (step_) step_(control);
  }

 private:
  int* runs_;
  std::function<void(CGUIControl*)> step_;
};

class CGUIControlTest : public testsupport::SceneHarness {
 protected:
  JournalControl* Control(const std::string& name, float left = 100, float top = 100, float size = 50) {
    auto* control = new JournalControl(&journal, name);
    control->SetRect(left, top, size, size);
    // Each control is registered with the manager, so frames update it and it takes part in the
    // contest for the mouse.
    Manager().Add(control);
    return control;
  }
  // A frame with the mouse at (x, y), pressing and/or releasing the left button in it.
  void Click(int x, int y, bool press, bool release) {
    MouseMove(x, y);
    if (press) MouseButton(true, x, y);
    if (release) MouseButton(false, x, y);
    Frame();
  }
  Lines TakeJournal() { return std::exchange(journal, {}); }

  Lines journal;
};

struct SOverlapControl {
  std::string name;
  float layer, z;
  bool paused = false, visible = true, enabled = true;
};

struct SOverlapCase {
  const char* what;
  std::vector<SOverlapControl> controls;  // in update order
  Lines events;  // in the frame the mouse comes over them, clicking
  std::string owner;                      // the one holding the mouse-over at the end
};

TEST_F(CGUIControlTest, OverlappingControlsLeaveTheMouseToOne) {
  // Each control, when updated, takes the mouse and clears the flag of any it outranks. With equal
  // layer and depth, a wins first, and then b's later update takes the mouse from it. A loser
  // reports over 0 and skips its button checks. A paused other is never updated, and an invisible
  // one is skipped in the others' checks but still claims the mouse in its own update.
  const SOverlapCase cases[] = {
      {"equal layer and depth: the later update wins",
       {{"a", 0, 0}, {"b", 0, 0}},
       {"b over 0", "a over 1", "a left 1", "a left 0", "a over 0", "b over 1", "b left 1", "b left 0"},
       "b"},
      {"higher layer wins; the loser skips its button checks",
       {{"a", 0, 0}, {"b", 1, 0}},
       {"a over 0", "b over 1", "b left 1", "b left 0"},
       "b"},
      {"same layer, higher depth wins",
       {{"a", 0, 5}, {"b", 0, 0}},
       {"b over 0", "a over 1", "a left 1", "a left 0"},
       "a"},
      {"a paused other is ignored (and not updated)",
       {{"a", 0, 0}, {"b", 1, 0, true}},
       {"a over 1", "a left 1", "a left 0"},
       "a"},
      {"an invisible other is ignored, but its own update still takes the mouse",
       {{"a", 0, 0}, {"b", 0, 5, false, false}},
       {"a over 1", "a left 1", "a left 0", "a over 0", "b over 1", "b left 1", "b left 0"},
       "b"},
      {"another's enabled flag is not tested",
       {{"a", 0, 0}, {"b", 0, 5, false, true, false}},
       {"a over 0", "b over 1", "b left 1", "b left 0"},
       "b"},
      {"three across layers: the top one clears the others, the middle one the bottom one",
       {{"a", 0, 0}, {"b", 2, 0}, {"c", 1, 0}},
       {"a over 0", "c over 0", "b over 1", "b left 1", "b left 0", "a over 0"},
       "b"},
      {"three on one layer by depth",
       {{"a", 0, 1}, {"b", 0, 3}, {"c", 0, 2}},
       {"a over 0", "c over 0", "b over 1", "b left 1", "b left 0", "a over 0"},
       "b"},
  };
  for (const SOverlapCase& c : cases) {
    std::vector<JournalControl*> made;
    for (const SOverlapControl& spec : c.controls) {
      JournalControl* control = Control(spec.name);
      control->SetLayer(spec.layer);
      control->SetZ(spec.z);
      if (spec.paused) control->Stop();
      if (!spec.visible) control->SetVisible(false);
      control->SetEnabled(spec.enabled);
      made.push_back(control);
    }
    // The first frame registers the controls with the mouse away, and its events are thrown out.
    Frame();  // registered, mouse away
    TakeJournal();
    Click(120, 120, true, true);
    EXPECT_EQ(c.events, TakeJournal()) << c.what;
    for (JournalControl* control : made)
      EXPECT_EQ(control->GetName() == c.owner, control->IsMouseOverFlag()) << c.what << ": " << control->GetName();
    for (JournalControl* control : made) control->Destroy();
    // The release, plus an extra frame after the controls are destroyed, keeps any press from
    // leaking into the next case.
    Click(0, 0, false, true);
    Frame();
    TakeJournal();
  }
}

TEST_F(CGUIControlTest, ALoserKeepsItsPressUntilItHasTheMouseAgain) {
  JournalControl* low = Control("a", 100, 100, 50);
  JournalControl* high = Control("b", 130, 130, 50);
  high->SetLayer(1);
  int runs = 0;
  low->SetAction(new CountingAction(&runs));
  Frame();
  Click(110, 110, true, false);  // over the low one alone
  // Here the high control takes the mouse, so the low one skips its button checks and keeps the
  // press it started.
  Click(140, 140, false, true);  // released over both: the low one skips its button checks
  EXPECT_EQ((Lines{"a over 1", "a left 1", "a over 0", "a over 0", "b over 1"}), TakeJournal());
  EXPECT_TRUE(low->IsLeftPressed());
  EXPECT_FALSE(high->IsLeftPressed());

  // Back over the low one alone with no button down: the press it kept ends there, and with the
  // mouse over it that counts as its click.
  Click(110, 110, false, false);
  EXPECT_EQ((Lines{"a over 1", "a left 0", "b over 0"}), TakeJournal());
  EXPECT_FALSE(low->IsLeftPressed());
  EXPECT_EQ(1, runs);
}

class ClickTest : public CGUIControlTest {
 protected:
  void SetUp() override {
    CGUIControlTest::SetUp();
    ASSERT_TRUE(testsupport::WriteAudio(folder / "click.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                                        testsupport::Sine(22050, 1, 50, 0.5f)));
    engine->GetAudioManager()->SetDevice(device);
    // The sound is loaded under the name "click" on the fake device, so each action's sound shows
    // up as a "play" call.
    ASSERT_TRUE(engine->GetAudioManager()->LoadSound("click", folder / "click.wav", 1.0f));
    control = Control("c");
    control->SetActionSound("click");
    control->SetAction(new CountingAction(&runs));
    Frame();
    TakeJournal();
  }
  long Plays() {
    // Only the first opened stream is counted, and at() throws if the device has opened none.
    const Lines calls = device->Opened().at(0)->Calls();
    return std::count(calls.begin(), calls.end(), "play");
  }

  std::shared_ptr<platform::FakeAudioDevice> device = std::make_shared<platform::FakeAudioDevice>();
  JournalControl* control = nullptr;
  int runs = 0;
};

TEST_F(ClickTest, PressAndReleaseInOneFrameIsOneClick) {
  Click(120, 120, true, true);
  EXPECT_EQ((Lines{"c over 1", "c left 1", "c left 0"}), TakeJournal());
  EXPECT_EQ(1, runs);
  EXPECT_EQ(1, Plays());
}

TEST_F(ClickTest, AClickEndsWhereTheButtonComesUp) {
  struct SStep {
    int x, y;
    bool press, release;
  };
  struct SCase {
    const char* what;
    std::vector<SStep> frames;
    Lines events;
    int runs;
  };
  // A release after the mouse has left the control runs nothing. Leaving and coming back before
  // the release still counts as a click.
  const SCase cases[] = {
      {"held over it for frames, released over it",
       {{120, 120, true, false}, {125, 125, false, false}, {125, 125, false, true}},
       {"c over 1", "c left 1", "c left 0"},
       1},
      {"released after leaving it",
       {{120, 120, true, false}, {300, 300, false, false}, {300, 300, false, true}},
       {"c over 1", "c left 1", "c over 0", "c left 0"},
       0},
      {"left and came back before the release",
       {{120, 120, true, false}, {300, 300, false, false}, {120, 120, false, true}},
       {"c over 1", "c left 1", "c over 0", "c over 1", "c left 0"},
       1},
  };
  for (const SCase& c : cases) {
    const int before = runs;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const SStep& step = c.frames[i];
      Click(step.x, step.y, step.press, step.release);
      // The control must stay pressed through every frame except the last.
      if (i + 1 < c.frames.size()) {
        EXPECT_TRUE(control->IsLeftPressed()) << c.what << ": held in frame " << i;
      }
    }
    EXPECT_EQ(c.events, TakeJournal()) << c.what;
    EXPECT_EQ(c.runs, runs - before) << c.what;
    // Each action plays the click once, so the total plays equals the total runs.
    EXPECT_EQ(runs, Plays()) << c.what;
    Click(0, 0, false, false);
    TakeJournal();
  }
}

TEST_F(ClickTest, DisabledControlGetsEventsButRunsNothing) {
  control->SetEnabled(false);
  Click(120, 120, true, true);
  EXPECT_EQ((Lines{"c over 1", "c left 1", "c left 0"}), TakeJournal());
  EXPECT_EQ(0, runs);
  EXPECT_EQ(0, Plays());
}

TEST_F(ClickTest, KeyEquivalentFiresOncePerPress) {
  // A key equivalent of 0 or -1 never fires on the A key.
  for (int key : {0, -1}) {
    control->SetKeyEquivalent(key);
    Key(true, SDLK_a, SDL_SCANCODE_A);
    Frame();
    Key(false, SDLK_a, SDL_SCANCODE_A);
    Frame();
    EXPECT_EQ(0, runs) << key;
  }
  // Holding the key for three frames runs the action once. A fresh press after the release runs it
  // a second time.
  control->SetKeyEquivalent('A');
  Key(true, SDLK_a, SDL_SCANCODE_A);
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(1, runs) << "held down";
  Key(false, SDLK_a, SDL_SCANCODE_A);
  Frame();
  Key(true, SDLK_a, SDL_SCANCODE_A);
  Frame();
  EXPECT_EQ(2, runs);
  EXPECT_EQ(2, Plays());
}

TEST_F(ClickTest, ActionsThatChangeTheControlListRunClean) {
  // Fifty new controls, all over the mouse, made while the list is being walked.
  control->SetAction(new CountingAction(&runs, [this](CGUIControl*) {
    for (int i = 0; i < 50; ++i) Control("n" + std::to_string(i));
  }));
  Click(120, 120, true, true);
  EXPECT_EQ(1, runs);
  Frame();
  EXPECT_EQ(51u, CGUIControl::GetControls().size());

  control->SetAction(new CountingAction(&runs, [](CGUIControl* self) { self->Destroy(); }));
  // Layer 5 lifts the control above the fifty new ones at the same spot, so it keeps winning the
  // mouse and gets this click.
  control->SetLayer(5);
  Click(120, 120, true, true);
  EXPECT_EQ(2, runs);
  Frame();
  EXPECT_EQ(50u, CGUIControl::GetControls().size());
}

TEST_F(CGUIControlTest, TheMouseIsWhereTheEngineObjectHasIt) {
  JournalControl* a = Control("a");
  MouseMove(10, 10);
  Frame();
  TakeJournal();
  // ProcessMouse is called directly to show that it reads the position held by the engine object,
  // not the position from the last input event.
  engine->SetMousePosition(120, 120);  // as the mouse holder does when a script moves it
  a->ProcessMouse();
  EXPECT_EQ((Lines{"a over 1"}), TakeJournal()) << "not the engine's own copy, still at (10, 10)";
}

TEST_F(CGUIControlTest, RectangleIsInclusiveAndFollowsThePosition) {
  // A zero-size rectangle hits only its own point, and q's far edge at 10 + 20 = 30 is inside
  // because the bounds are inclusive.
  JournalControl* point = Control("p", 0, 0, 0);
  EXPECT_TRUE(point->HitTest(0, 0));
  for (auto [x, y] : {std::pair{0.01f, 0.0f}, {0.0f, -0.01f}}) EXPECT_FALSE(point->HitTest(x, y));
  EXPECT_TRUE(Control("q", 10, 10, 20)->HitTest(30, 30));

  point->SetRect(0, 0, 40, 20);
  // SetXY centres the rectangle on the point: 300 - 40 / 2 = 280 and 200 - 20 / 2 = 190.
  point->SetXY(300, 200);
  EXPECT_EQ((std::vector<float>{280, 190, 40, 20}),
            (std::vector<float>{point->GetLeft(), point->GetTop(), point->GetWidth(), point->GetHeight()}));
  point->SetRect(5, 6, 7, 8);
  EXPECT_EQ(5.0f, point->GetLeft()) << "SetRect after SetXY keeps the rectangle";
  EXPECT_EQ(6.0f, point->GetTop());
}

TEST_F(CGUIControlTest, AttributesKeepTheFirstValue) {
  JournalControl* control = Control("c");
  control->SetAttribute("Font name", std::string("Main"));
  // A second value for a name that already has one is ignored, even when its type differs.
  control->SetAttribute("Font name", 3.0f);
  ASSERT_NE(nullptr, control->GetAttribute("Font name"));
  EXPECT_EQ("Main", std::get<std::string>(*control->GetAttribute("Font name")));
  EXPECT_EQ(nullptr, control->GetAttribute("other"));
}

TEST_F(CGUIControlTest, ReleasedHandleLeavesARegisteredControlAlive) {
  JournalControl* control = Control("c");
  { Tamberin::CPointer<Tamberin::CRefCounter> handle(control); }
  Frame();
  EXPECT_EQ(1u, CGUIControl::GetControls().size());
  EXPECT_EQ("c", control->GetName());
}

// Notes its own end.
class TrackedAction : public CGUIControl::Action {
 public:
  explicit TrackedAction(bool* deleted) : deleted_(deleted) {}
  ~TrackedAction() override { *deleted_ = true; }

 private:
  bool* deleted_;
};

TEST_F(CGUIControlTest, ScriptsMayKeepAnActionAndActionsMayReplaceThemselves) {
  JournalControl* control = Control("c");
  bool deleted = false;
  control->SetAction(new TrackedAction(&deleted));
  lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
  luabind::globals(L)["control"] = static_cast<CGUIControl*>(control);
  RunLua("kept = control:GetAction() record(type(kept), kept ~= nil)");
  // Clearing the action does not delete it while a Lua reference remains. The object is destroyed
  // only after the reference is dropped and garbage is collected.
  control->SetAction(nullptr);
  EXPECT_FALSE(deleted) << "the script still holds it";
  RunLua("kept = nil collectgarbage()");
  EXPECT_TRUE(deleted);

  // First swaps in Second and collects garbage while it is still running, then reads the control's
  // name. The first click records "first c", and the second click runs Second.
  RunLua(R"(
    function Second(control) record("second") end
    function First(control)
      control:SetAction("Second")
      collectgarbage()
      record("first", control:GetName())
    end
    control:SetAction("First")
  )");
  Frame();
  Click(120, 120, true, true);
  Click(120, 120, true, true);
  EXPECT_EQ((Lines{"userdata true", "first c", "second"}), Recorded());
  EXPECT_TRUE(LuaErrors().empty());
}

TEST_F(CGUIControlTest, ScriptActionsReceiveTheControl) {
  JournalControl* global = Control("global", 100, 100);
  JournalControl* method = Control("method", 400, 100);
  JournalControl* failing = Control("failing", 700, 100);
  lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
  luabind::globals(L)["global"] = static_cast<CGUIControl*>(global);
  luabind::globals(L)["method"] = static_cast<CGUIControl*>(method);
  luabind::globals(L)["failing"] = static_cast<CGUIControl*>(failing);
  // A table given as the second argument supplies the handler as one of its functions. The error
  // from Broken is collected as one Lua error, and the clicks before and after it still run their
  // actions.
  RunLua(R"(
    function OnGlobal(control) record("global", control:GetName(), control:GetTag()) end
    local obj = {}
    function obj.OnClick(control) record("method", control:GetName()) end
    function Broken(control) error("broken action") end
    global:SetTag(7)
    record(global:GetAction() == nil)
    global:SetAction("OnGlobal")
    record(global:GetAction() ~= nil)
    method:SetAction("OnClick", obj)
    failing:SetAction("Broken")
    failing:SetAttribute("n", 1) failing:SetAttribute("s", "x")
  )");
  Frame();
  for (int x : {120, 420, 720}) Click(x, 120, true, true);
  Click(120, 120, true, true);
  EXPECT_EQ((Lines{"true", "true", "global global 7", "method method", "global global 7"}), Recorded());
  ASSERT_EQ(1u, LuaErrors().size());
  EXPECT_NE(std::string::npos, LuaErrors()[0].find("broken action"));
}

}  // namespace
