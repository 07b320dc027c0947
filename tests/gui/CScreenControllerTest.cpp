// The screen controller over the entity manager's active stack: which screen is current and
// active as screens are made current and deleted, "ScreenDidFinish" reaching the scripts, and
// screens that no longer call a controller that let them go.
#include "gui/CScreenController.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include "SceneHarness.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CScreenEx.h"

namespace {

using Lines = std::vector<std::string>;
using Tamberin::CScreenController;
using Tamberin::CScreenEx;

// Each test starts with a fresh controller and a script-side ScreenDidFinish that records
// "finished <name>", so the Recorded() lines show which screens reached the scripts and in what
// order.
class CScreenControllerTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    RunLua("function ScreenDidFinish(screen) record('finished', screen:GetName()) end");
  }
  CScreenEx* Screen(const std::string& name) {
    auto* screen = new CScreenEx(name);
    // A zero-time frame registers the new screen with the manager and joins it without advancing
    // any fade.
    Frame(0.0f);
    return screen;
  }
  // Each screen's name, current ones marked with "*", active ones with "+".
  std::string Stack() const {
    std::string text;
    // The controller's list keeps its order and may hold one screen more than once, so a name can
    // appear twice in the result.
    for (CScreenEx* screen : controller->GetScreens()) {
      // The separator goes only between names, so an empty list gives "".
      text += text.empty() ? "" : " ";
      text += screen->GetName() + (screen == controller->GetCurrentScreen() ? "*" : "") +
              (screen->IsActive() ? "+" : "");
    }
    return text;
  }
  void Delete(CScreenEx* screen) {
    // Destroy only marks the screen; the frame that follows runs the deletion phase in which the
    // controller drops it.
    screen->Destroy();
    Frame();
  }

  // Held by pointer so a test can reset it while its screens live on.
  std::unique_ptr<CScreenController> controller = std::make_unique<CScreenController>();
};

TEST_F(CScreenControllerTest, CurrentScreensAndTheFallbackWhenOneIsDeleted) {
  CScreenEx* a = Screen("a");
  CScreenEx* b = Screen("b");
  controller->SetCurrentScreen(a);
  controller->SetCurrentScreen(a);
  EXPECT_EQ("a*+", Stack()) << "the same screen again changes nothing";
  // Making a screen current also makes the controller its delegate.
  EXPECT_EQ(controller.get(), a->GetDelegate());
  controller->SetCurrentScreen(b);
  EXPECT_EQ("a b*+", Stack());
  // The manager's active entity follows the current screen.
  EXPECT_EQ(b, Manager().GetActiveEntity());

  controller->SetCurrentScreen(nullptr);
  EXPECT_EQ("a b", Stack()) << "nothing current or active, the screens kept";
  EXPECT_EQ(nullptr, controller->GetCurrentScreen());
  controller->SetCurrentScreen(b);
  EXPECT_EQ("a b*+", Stack()) << "already last: not appended again";

  // Deleting the current screen falls back to the previous entry, which becomes current and active
  // again.
  Delete(b);
  EXPECT_EQ("a*+", Stack());
  EXPECT_EQ(a, Manager().GetActiveEntity());
}

TEST_F(CScreenControllerTest, DeletingScreensThatAreNotCurrentOrRepeated) {
  CScreenEx* a = Screen("a");
  CScreenEx* b = Screen("b");
  CScreenEx* c = Screen("c");
  controller->SetCurrentScreen(a);
  controller->SetCurrentScreen(b);
  controller->SetCurrentScreen(c);
  Delete(b);
  EXPECT_EQ("a c*+", Stack()) << "only removed";

  // a is already in the list but not last, so it is appended; both entries carry the marks because
  // they are the same screen.
  controller->SetCurrentScreen(a);
  EXPECT_EQ("a*+ c a*+", Stack()) << "made current again: appended";
  // One deletion removes every entry of a, which leaves c current.
  Delete(a);
  EXPECT_EQ("c*+", Stack()) << "every entry goes";
  EXPECT_EQ(c, Manager().GetActiveEntity());
}

TEST_F(CScreenControllerTest, AllDeletedThenANewScreen) {
  CScreenEx* a = Screen("a");
  CScreenEx* b = Screen("b");
  controller->SetCurrentScreen(a);
  controller->SetCurrentScreen(b);
  Delete(b);
  Delete(a);
  EXPECT_EQ("", Stack());
  EXPECT_EQ(nullptr, controller->GetCurrentScreen());
  CScreenEx* c = Screen("c");
  controller->SetCurrentScreen(c);
  EXPECT_EQ("c*+", Stack());

  // Both in one deletion phase, in either order of the manager's list.
  CScreenEx* d = Screen("d");
  controller->SetCurrentScreen(d);
  // Only marked here; the single frame inside Delete(d) then deletes c and d together.
  c->Destroy();
  Delete(d);
  EXPECT_EQ("", Stack());
  EXPECT_EQ(nullptr, Manager().GetActiveEntity());
}

TEST_F(CScreenControllerTest, ScreenDidFinishReachesTheScriptsOncePerScreen) {
  CScreenEx* a = Screen("a");
  CScreenEx* b = Screen("b");
  CScreenEx* c = Screen("c");
  for (CScreenEx* screen : {a, b, c}) controller->SetCurrentScreen(screen);
  a->Finish();
  // The second Finish and the later ScreenDestroy must not report a again.
  a->Finish();
  a->ScreenDestroy();
  b->ScreenDestroy();
  Delete(c);
  // Three half-second frames let the fade-outs started by ScreenDestroy end and the marked screens
  // be deleted.
  for (int i = 0; i < 3; ++i) Frame(0.5f);
  EXPECT_EQ((Lines{"finished a", "finished b", "finished c"}), Recorded());
  EXPECT_EQ("", Stack());
  EXPECT_TRUE(LuaErrors().empty());
}

TEST_F(CScreenControllerTest, AScreenKeptByTheScriptIsRefusedOnceDeleted) {
  // Replaces the recording handler so the script holds on to the finished screen.
  RunLua("function ScreenDidFinish(screen) kept = screen end");
  CScreenEx* a = Screen("a");
  controller->SetCurrentScreen(a);
  a->ScreenDestroy();
  RunLua("record(kept:GetName() == 'a')");
  // The one-second frame ends the fade-out and marks the screen; the next frame deletes it.
  Frame(1.0f);
  Frame();
  // Using the kept object now raises a script error instead of reaching the deleted screen, so
  // record never runs and only the earlier "true" is recorded.
  RunLua("record(kept:GetName())");
  EXPECT_EQ((Lines{"true"}), Recorded());
  ASSERT_FALSE(LuaErrors().empty());
  EXPECT_NE(std::string::npos, LuaErrors().back().find("object was deleted"));
}

TEST_F(CScreenControllerTest, AfterClearingDelegatesNothingIsCalled) {
  CScreenEx* a = Screen("a");
  CScreenEx* b = Screen("b");
  controller->SetCurrentScreen(a);
  controller->SetCurrentScreen(b);
  controller->ClearScreenDelegates();
  EXPECT_EQ(nullptr, a->GetDelegate());
  EXPECT_EQ(nullptr, b->GetDelegate());
  // With the controller gone, finishing and deleting the screens must reach neither it nor the
  // script.
  controller.reset();
  a->Finish();
  Delete(b);
  EXPECT_TRUE(Recorded().empty());

  // A controller that goes without clearing leaves no screen pointing at it.
  controller = std::make_unique<CScreenController>();
  controller->SetCurrentScreen(a);
  controller.reset();
  // Deleting a after its controller is gone must not call back into it.
  Delete(a);
}

TEST_F(CScreenControllerTest, ScriptsSetAndGetTheCurrentScreen) {
  lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
  // Exposes the controller to scripts as a global.
  luabind::globals(L)["controller"] = controller.get();
  RunLua(R"(
    local a = CreateScreen()
    controller:SetCurrentScreen(a)
    record(controller:GetCurrentScreen() == a, a:GetName() == "")
    controller:SetCurrentScreen(nil)
    record(controller:GetCurrentScreen() == nil)
  )");
  EXPECT_EQ((Lines{"true true", "true"}), Recorded());
  // The message after << is evaluated only on failure, when the error list is not empty.
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

}  // namespace
