// Buttons in headless frames: the sprite drawn in each state, the hit test, what the listener
// hears and in which order around the action, overlapped buttons, pausing, the caption, sprites
// that cannot be found, and a listener screen deleted before its button.
#include <gtest/gtest.h>

#include <functional>

#include "ButtonSprites.h"
#include "FileBytes.h"
#include "SceneHarness.h"
#include "engine/Resources/velaResourceCatalog.h"
#include "engine/Drawing/velaSprite.h"
#include "gui/CButtonEntity.h"
#include "gui/CScreenEx.h"
#include "gui/CTextEntity.h"

namespace {

using Lines = std::vector<std::string>;
using Tamberin::CButtonEntity;

// Writes what it hears into a journal ("enter b", "down b", "up b", "leave b").
class JournalListener : public CButtonListener {
 public:
  // Each callback appends "<event> <name>" to the shared journal, so the order of listener events
  // can be compared directly with the actions.
  explicit JournalListener(Lines* journal) : journal_(journal) {}
  void OnButtonDown(const std::string& name) override { journal_->push_back("down " + name); }
  void OnButtonUp(const std::string& name) override { journal_->push_back("up " + name); }
  void OnButtonMouseEnter(const std::string& name) override { journal_->push_back("enter " + name); }
  void OnButtonMouseLeave(const std::string& name) override { journal_->push_back("leave " + name); }

 private:
  Lines* journal_;
};

// The action writes into the same journal as the listener, which shows where the action falls
// among the button events.
class JournalAction : public OrrinFramework::CGUIControl::Action {
 public:
  explicit JournalAction(Lines* journal) : journal_(journal) {}
  void Invoke(OrrinFramework::CGUIControl* control) override { journal_->push_back("action " + control->GetName()); }

 private:
  Lines* journal_;
};

class CButtonEntityTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    // The sprites and resource script must exist before SceneHarness::SetUp, because the engine
    // reads its resource script when it starts.
    testsupport::WriteButtonSprites(folder.Path(), kResourceScript);
    SceneHarness::SetUp();
  }
  // At (x, y), joined, with the journal's listener and action.
  CButtonEntity* Button(const std::string& name, float x = 200, float y = 200) {
    // Every button shares the fixture's listener and gets its own JournalAction. The zero-time
    // frame lets the button join the scene before the test moves the mouse.
    auto* button = new CButtonEntity("Up", "Over", "Down", name, &listener);
    button->SetXY(x, y);
    button->SetAction(new JournalAction(&journal));
    Frame(0.0f);
    return button;
  }
  // A frame with the mouse at (x, y).
  void MouseAt(int x, int y) {
    MouseMove(x, y);
    Frame();
  }
  void Click(int x, int y) {
    MouseMove(x, y);
    MouseButton(true, x, y);
    MouseButton(false, x, y);
    Frame();
  }
  // Take hands back the journal and leaves it empty, so each check sees only the events since the
  // previous Take.
  Lines Take() { return std::exchange(journal, {}); }
  // The log is HTML, which is why the checks below look for quotes written as &quot;.
  std::string Log() { return testsupport::ReadBytes(folder / "Log.html"); }

  Lines journal;
  JournalListener listener{&journal};
};

struct SLookCase {
  const char* what;
  std::function<void(CButtonEntity&)> setup;
  bool mouseOver;
  // The 20-pixel sprite has its hot spot at (200, 200), so it spans x 190 to 210. At dx 15 the
  // probe, at 215, lies outside the plain sprite (background 0xFF000000) but inside the over
  // sprite scaled by 2, which spans 180 to 220.
  int dx;  // probed at (200 + dx, 205)
  uint32_t colour;
};

TEST_F(CButtonEntityTest, EachStateDrawsItsSprite) {
  // A disabled button draws its down sprite greyed, giving 0xFF0000A5. Under a parent at opacity
  // 0.5, the blue channel drops to 0x52.
  const SLookCase cases[] = {
      {"up", [](CButtonEntity&) {}, false, 5, testsupport::kUpColour},
      {"over", [](CButtonEntity&) {}, true, 5, testsupport::kOverColour},
      {"over, scaled", [](CButtonEntity& b) { b.SetMouseOverScale(2.0f); }, true, 15, testsupport::kOverColour},
      {"up is not scaled", [](CButtonEntity& b) { b.SetMouseOverScale(2.0f); }, false, 15, 0xFF000000},
      {"pressed", [](CButtonEntity& b) { b.SetPressed(true); }, true, 5, testsupport::kDownColour},
      {"disabled: down, grey", [](CButtonEntity& b) { b.SetEnabled(false); }, true, 5, 0xFF0000A5},
      {"disabled under a half-transparent parent",
       [](CButtonEntity& b) {
         b.SetEnabled(false);
         auto* parent = Tamberin::CreateScreen();
         parent->SetOpacity(0.5f);
         b.AttachTo(parent);
       },
       false, 5, 0xFF000052},
  };
  for (const SLookCase& c : cases) {
    CButtonEntity* button = Button("b");
    c.setup(*button);
    // The mouse is parked at (600, 600), well clear of the button, for the cases that want it not
    // over.
    MouseAt(c.mouseOver ? 200 : 600, c.mouseOver ? 200 : 600);
    EXPECT_EQ(c.colour, Pixel(200 + c.dx, 205)) << c.what;
    // Vertex 3 of each sprite must be white again after drawing, so a tint applied for disabling
    // or fading does not stick to the shared sprites.
    for (velaSprite* sprite : {button->GetSpriteUp(), button->GetSpriteOver(), button->GetSpriteDown()})
      EXPECT_EQ(0xFFFFFFFFu, sprite->GetColor(3)) << c.what << ": the colours put back";
    // A parent created by the setup goes too, so the next case starts from a bare scene.
    if (button->GetParent()) button->GetParent()->Destroy();
    button->Destroy();
    Frame();
  }
}

struct SHitCase {
  const char* what;
  std::function<void(CButtonEntity&)> setup;
  float x, y;
  bool hit;
};

TEST_F(CButtonEntityTest, HitTestByPixelRectangleAndOpacity) {
  // The rectangle covers 195 to 205 on both axes.
  const auto rect = [](CButtonEntity& b) { b.SetRect(195, 195, 10, 10); };
  const SHitCase cases[] = {
      {"opaque pixel", [](CButtonEntity&) {}, 205, 205, true},
      {"transparent corner", [](CButtonEntity&) {}, 191, 191, false},
      {"outside the sprite", [](CButtonEntity&) {}, 211, 200, false},
      {"opacity 0.0005", [](CButtonEntity& b) { b.SetOpacity(0.0005f); }, 205, 205, false},
      {"opacity 0.001", [](CButtonEntity& b) { b.SetOpacity(0.001f); }, 205, 205, true},
      {"hidden", [](CButtonEntity& b) { b.Hide(); }, 205, 205, false},
      {"turned: the corner moves", [](CButtonEntity& b) { b.SetAngle(3.14159265f); }, 191, 191, true},
      {"rect and texture: inside over a transparent pixel",
       [&](CButtonEntity& b) {
         // With rect and texture together, a point inside the rectangle hits even over a
         // transparent pixel, and a point outside hits only over an opaque one.
         b.UseRectAndTextureTestpoint(true);
         b.SetRect(188, 188, 6, 6);
       },
       191, 191, true},
      {"rect and texture: outside, opaque",
       [&](CButtonEntity& b) {
         rect(b);
         b.UseRectAndTextureTestpoint(true);
       },
       208, 208, true},
      {"rect and texture: outside, transparent",
       [&](CButtonEntity& b) {
         rect(b);
         b.UseRectAndTextureTestpoint(true);
       },
       191, 191, false},
      {"rect only: inside", [&](CButtonEntity& b) { rect(b), b.UseRectTestpointOnly(true); }, 204, 204, true},
      {"rect only: outside, opaque", [&](CButtonEntity& b) { rect(b), b.UseRectTestpointOnly(true); }, 208, 208, false},
  };
  for (const SHitCase& c : cases) {
    CButtonEntity* button = Button("b");
    c.setup(*button);
    EXPECT_EQ(c.hit, button->HitTest(c.x, c.y)) << c.what;
    button->Destroy();
    Frame();
  }

  // Without sprites only the rectangle counts.
  auto* bare = new CButtonEntity("", "", "", "bare", nullptr);
  bare->SetRect(0, 0, 10, 10);
  EXPECT_TRUE(bare->HitTest(5, 5));
  EXPECT_FALSE(bare->HitTest(11, 5));
}

TEST_F(CButtonEntityTest, TheListenerHearsTheReleaseBeforeTheAction) {
  Button("b");
  // The listener hears the release before the action runs.
  Click(200, 200);  // the exact centre, where the caption sits
  EXPECT_EQ((Lines{"enter b", "down b", "up b", "action b"}), Take());

  // Here the button is pressed, then the mouse leaves before the release. The listener hears
  // leave, then up, and the action never runs.
  MouseButton(true, 200, 200);
  Frame();
  MouseAt(400, 400);
  MouseButton(false, 400, 400);
  Frame();
  EXPECT_EQ((Lines{"down b", "leave b", "up b"}), Take()) << "released off the button: no action";
}

TEST_F(CButtonEntityTest, DisabledButtonsReportPressesButDoNothing) {
  // A disabled button still reports every press to its listener but never invokes its action.
  CButtonEntity* button = Button("b");
  button->SetEnabled(false);
  Click(200, 200);
  EXPECT_EQ((Lines{"enter b", "down b", "up b"}), Take());
}

TEST_F(CButtonEntityTest, AnOverlappedButtonHearsLeaveEveryFrameButItsHandlerOnce) {
  RunLua("function Enter() record('enter') end function Leave() record('leave') end");
  CButtonEntity* lower = Button("lower");
  lower->SetEventHandlerOnEnter("Enter");
  lower->SetEventHandlerOnLeave("Leave");
  MouseAt(205, 205);
  // The upper button, created later and at Z 5, wins the mouse. Each frame the lower one is told
  // "leave" again by the journal listener, but its Lua handlers fire only for the real change.
  CButtonEntity* upper = Button("upper");
  upper->SetZ(5.0f);
  Take();
  MouseAt(205, 205);
  MouseAt(205, 205);
  MouseAt(205, 205);
  // The first frame the lower one leaves in its own update, then the upper one clears it again.
  EXPECT_EQ((Lines{"leave lower", "leave lower", "enter upper", "leave lower", "leave lower"}), Take());
  EXPECT_EQ((Lines{"enter", "leave"}), Recorded());
  EXPECT_TRUE(upper->IsMouseOver());
  EXPECT_FALSE(lower->IsMouseOver());
}

TEST_F(CButtonEntityTest, StopShowsUpAndGoHoversFromTheMouse) {
  CButtonEntity* button = Button("b");
  MouseAt(205, 205);
  EXPECT_EQ(testsupport::kOverColour, Pixel(205, 205));
  Take();
  // Stop reports the leave at once, and the paused button draws its up sprite and hears no mouse
  // input until Go.
  button->Stop();
  EXPECT_EQ((Lines{"leave b"}), Take());
  MouseAt(205, 205);
  EXPECT_EQ(testsupport::kUpColour, Pixel(205, 205));
  EXPECT_TRUE(Take().empty()) << "paused: no mouse";
  button->SetPressed(true);
  // Go reports enter because the mouse is still over the button. The press set while paused is
  // cleared by the next frame, so it draws the over sprite.
  button->Go();
  EXPECT_EQ((Lines{"enter b"}), Take());
  Frame();
  EXPECT_EQ(testsupport::kOverColour, Pixel(205, 205)) << "pressed cleared";
}

TEST_F(CButtonEntityTest, HiddenButtonsCanSkipTheirUpdate) {
  CButtonEntity* button = Button("b");
  button->SetKeyEquivalent('A');
  button->Hide();
  for (bool disable : {false, true}) {
    // With false, the hidden button still updates, and the key equivalent runs its action. With
    // true, its update is skipped, so only one action is recorded over both passes.
    button->DisableIfHidden(disable);
    Key(true, SDLK_a, SDL_SCANCODE_A);
    Frame();
    Key(false, SDLK_a, SDL_SCANCODE_A);
    Frame();
  }
  EXPECT_EQ((Lines{"action b"}), Take()) << "the key reaches a hidden button unless it skips its update";
}

TEST_F(CButtonEntityTest, TitleCaptionAndSpritesFromScripts) {
  // The script checks that the caption shows the title and belongs to the button. A button built
  // from another's sprites gets its own sprites with the same colours. An unknown sprite name or
  // nil each leaves that sprite empty and writes a log line.
  RunLua(R"(
    local b = CreateButton("Up", "Over", "Down", "b", nil)
    b:SetXY(500, 500)
    b:SetTitle("Play")
    record(b:GetTitle(), b:GetCaption():GetText(), b:GetName(), b:GetCaption():GetParent() == b)
    local copy = CreateButton(b:GetSpriteUp(), b:GetSpriteOver(), b:GetSpriteDown(), "copy", nil)
    record(copy:GetSpriteUp():GetColor(0) == b:GetSpriteUp():GetColor(0), copy:GetSpriteUp() ~= b:GetSpriteUp())
    copy:SetSpriteDown("Nowhere")
    copy:SetSpriteUp(nil)
    record(copy:GetSpriteDown() == nil, copy:GetSpriteUp() == nil, copy:IsMouseOver())
  )");
  EXPECT_EQ((Lines{"Play Play b true", "true true", "true true false"}), Recorded());
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
  const std::string log = Log();
  EXPECT_NE(std::string::npos, log.find("SetSpriteDown: no sprite &quot;Nowhere&quot; for button &quot;copy&quot;"))
      << log;
  EXPECT_NE(std::string::npos, log.find("SetSpriteUp: no sprite for button &quot;copy&quot;"));
  Frame();
  Frame();
  EXPECT_EQ(0xFF000000u, Pixel(5, 5)) << "a button short of a sprite draws nothing";
}

TEST_F(CButtonEntityTest, AButtonOutlivingItsListenerScreenCallsNothing) {
  // Another test of the process may have left a leave handler behind.
  RunLua("function ScreenButtonMouseEnter(name) record('enter', name) end ScreenButtonMouseLeave = nil");
  auto* screen = Tamberin::CreateScreen();
  // The screen serves as the button's listener, and it is destroyed while the button lives on.
  auto* button = new CButtonEntity("Up", "Over", "Down", "b", screen);
  button->SetXY(200, 200);
  Frame(0.0f);
  MouseAt(205, 205);
  MouseAt(600, 600);
  screen->Destroy();
  Frame();
  // After the screen is gone the button still tracks the mouse over it, but nothing more reaches
  // the script.
  MouseAt(205, 205);
  EXPECT_EQ((Lines{"enter b"}), Recorded());
  EXPECT_TRUE(button->IsMouseOver());
}

}  // namespace
