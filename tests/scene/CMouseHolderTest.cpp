// The mouse holder in whole headless frames: it takes the mouse position each frame without
// warping the cursor back, carries its children along, warps the cursor when moved (only with the
// focus), and is one object until the entity manager deletes it.
#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <functional>
#include <utility>
#include <vector>

#include "ProbeEntity.h"
#include "SceneHarness.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CMouseHolder.h"

namespace {

using OrrinFramework::CCountBase;
using Tamberin::CMouseHolder;
using Warps = std::vector<std::pair<int, int>>;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlack = 0xFF000000;

// Runs its action in its first update, inside the engine's frame, as a script's update would.
class OneShot : public OrrinFramework::CEntity {
 public:
  explicit OneShot(std::function<void()> action) : action_(std::move(action)) {}
  void Update(float) override {
    if (action_) std::exchange(action_, nullptr)();
  }

 private:
  std::function<void()> action_;
};

class CMouseHolderTest : public testsupport::SceneHarness {
 protected:
  void ExpectColor(uint32_t expected, int x, int y) {
    EXPECT_EQ(expected & 0xFFFFFF, Pixel(x, y) & 0xFFFFFF) << "at " << x << ", " << y;
  }
};

TEST_F(CMouseHolderTest, ChildrenDrawAtTheMouseAndTheCursorIsNotWarpedBack) {
  CMouseHolder* holder = CMouseHolder::Instance();
  auto* carried = new ProbeEntity(nullptr, "carried", 4, kRed);
  Manager().Add(carried);
  carried->AttachTo(holder);
  carried->SetXY(10, 10);
  MouseMove(300, 200);
  Frame();  // the holder joins
  Frame();

  EXPECT_EQ(300.0f, holder->GetX());
  EXPECT_EQ(200.0f, holder->GetY());
  EXPECT_TRUE(MouseWarps().empty());
  EXPECT_FALSE(holder->IsInRenderList());
  ExpectColor(kRed, 311, 211);
  ExpectColor(kBlack, 309, 209);
  ExpectColor(kBlack, 300, 200);

  MouseMove(600, 400);
  Frame();
  ExpectColor(kRed, 612, 412);
  ExpectColor(kBlack, 311, 211);
  EXPECT_TRUE(MouseWarps().empty());
}

TEST_F(CMouseHolderTest, MovingTheHolderWarpsTheCursorOnlyWithTheFocus) {
  const struct {
    bool focus;
    Warps warps;
  } cases[] = {{true, {{100, 200}}}, {false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus ? "with focus" : "without focus");
    const size_t warpsBefore = MouseWarps().size();
    CMouseHolder* holder = CMouseHolder::Instance();
    Frame();
    engine->SetMousePosition(0, 0);
    Manager().Add(new OneShot([holder] { holder->SetXY(100, 200); }));
    Frame();  // the mover joins
    if (!c.focus) Focus(false);
    Frame();

    EXPECT_EQ(c.warps, Warps(MouseWarps().begin() + long(warpsBefore), MouseWarps().end()));
    EXPECT_EQ(100.0f, engine->GetMouseX());
    EXPECT_EQ(200.0f, engine->GetMouseY());
    EXPECT_EQ(100.0f, holder->GetX());
    EXPECT_EQ(200.0f, holder->GetY());
  }
}

TEST_F(CMouseHolderTest, ScriptsMoveThePublishedHolderAsAnEntity) {
  lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
  luabind::globals(L)["MouseHolder"] = CMouseHolder::Instance();
  RunLua("MouseHolder:SetXY(50, 60) record(MouseHolder:GetX(), MouseHolder:GetY(), CMouseHolder ~= nil)");
  EXPECT_EQ(std::vector<std::string>{"50 60 true"}, Recorded());
  EXPECT_EQ(50.0f, engine->GetMouseX());
  EXPECT_EQ(60.0f, engine->GetMouseY());
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

TEST_F(CMouseHolderTest, OneHolderUntilTheManagerDeletesItThenAFreshOne) {
  const int32_t before = CCountBase::GetLiveCount();
  CMouseHolder* holder = CMouseHolder::Instance();
  EXPECT_EQ(holder, CMouseHolder::Instance());
  EXPECT_EQ(before + 1, CCountBase::GetLiveCount());
  holder->SetName("holder");
  Frame();
  EXPECT_EQ(holder, Manager().FindByName("holder"));
  holder->SetXY(300, 200);

  engine.reset();  // the manager deletes every entity
  EXPECT_EQ(0, CCountBase::GetLiveCount());
  CMouseHolder* fresh = CMouseHolder::Instance();
  EXPECT_EQ(0.0f, fresh->GetX());
  EXPECT_EQ(1, CCountBase::GetLiveCount());
  delete fresh;  // no manager is left to own it
}

}  // namespace
