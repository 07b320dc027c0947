// Entities driven from Lua through their bindings, with the engine running: scripts create,
// attach, move and destroy entities, and a reference kept past the entity's deletion gives a
// reported Lua error while the game goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneHarness.h"

namespace {

using Lines = std::vector<std::string>;
using CEntityLuaTest = testsupport::SceneHarness;

// Parent at (100, 50) with scale 2 puts child (10, 5) at screen 100 + 10×2 = 120, 60.
// SetScrXY(130, 80) gives 130/2 − 2×100 = −135 and 80/2 − 2×50 = −60, as in CEntityTest.
TEST_F(CEntityLuaTest, ScriptsBuildMoveAndDestroyATree) {
  RunLua(R"(
    parent = CreateAutoRegisterEntity()
    parent:SetName("parent")
    parent:SetXY(100, 50)
    parent:SetScale(2)
    child = CreateAutoRegisterEntity()
    child:SetName("child")
    child:AttachTo(parent)
    child:SetXY(10, 5)
    child:SetZ(3)
    child:SetLayer(2)
    record(child:GetScrX(), child:GetScrY(), child:GetScrZ(), child:GetLayer(), child:GetParent():GetName(),
           parent:HasChilds(), child:IsVisible())
    child:SetScrXY(130, 80)
    record(child:GetX(), child:GetY())
  )");
  // Each record call becomes one line of its values joined by spaces.
  EXPECT_EQ((Lines{"120 60 3 2 parent true true", "-135 -60"}), Recorded());
  Frame();
  // Registration happens at the frame, under the dotted full name.
  ASSERT_NE(nullptr, Manager().FindByName("parent.child"));

  // Hide, Stop and SetOpacity reach the child through the bindings: hidden and invisible, paused,
  // opacity 2 clamped to 1. After Detach, GetParent gives nil.
  RunLua("parent:Hide() record(child:IsHidden(), child:IsVisible()) parent:Show()");
  RunLua("parent:Stop() record(child:IsPaused()) parent:Go() record(child:IsPaused())");
  RunLua("child:SetOpacity(2) record(child:GetOpacity()) child:Detach() record(child:GetParent() == nil)");
  const Lines recorded = Recorded();
  // The first two recorded lines come from the tree-building script above.
  EXPECT_EQ((Lines{"true false", "true", "false", "1", "true"}), Lines(recorded.begin() + 2, recorded.end()));

  // Destroying the parent takes the reattached child with it after one frame; the streamed
  // LuaErrors()[0] is only evaluated when the check fails.
  RunLua("child:AttachTo(parent) parent:Destroy()");
  Frame();
  EXPECT_EQ(nullptr, Manager().FindByName("parent"));
  EXPECT_EQ(nullptr, Manager().FindByName("parent.child"));
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

// Counts the listed binding names that are not functions on a fresh entity; "51 " means 51 names
// checked and an empty missing list after the space.
TEST_F(CEntityLuaTest, EveryBoundNameIsThere) {
  RunLua(R"(
    local names = {"SetX", "SetY", "SetXY", "SetScrXY", "SetScrX", "SetScrY", "SetScale", "GetScale",
      "GetScaleX", "GetScaleY", "SetScaleX", "SetScaleY", "GetScrScaleX", "GetScrScaleY", "SetScrScaleX",
      "SetScrScaleY", "GetX", "GetY", "GetScrX", "GetScrY", "GetPosition", "GetPos", "SetAngle", "GetAngle",
      "IsVisible", "SetVisible", "SetActive", "Show", "Hide", "IsHidden", "SetOpacity", "GetOpacity",
      "GetScrOpacity", "GetZ", "SetZ", "GetScrZ", "SetScrZ", "AttachTo", "Detach", "HasChilds", "Go", "Stop",
      "IsPaused", "SetLayer", "GetLayer", "SetName", "GetName", "Destroy", "DestroyChildren",
      "DestroyEffectors", "GetParent"}
    local e = CreateAutoRegisterEntity()
    local missing = {}
    for _, name in ipairs(names) do
      if type(e[name]) ~= "function" then missing[#missing + 1] = name end
    end
    record(#names, table.concat(missing, ","))
    e:Destroy()
  )");
  EXPECT_EQ((Lines{"51 "}), Recorded());
}

// After the frame deletes it, the Lua reference still exists. Calls through it, or passing it as
// an argument, report an "object was deleted" error instead of reaching freed memory.
TEST_F(CEntityLuaTest, ACallOnADeletedEntityIsAReportedErrorAndTheGameGoesOn) {
  RunLua("doomed = CreateAutoRegisterEntity() doomed:SetName('doomed') child = CreateAutoRegisterEntity() "
         "child:AttachTo(doomed)");
  Frame();
  RunLua("doomed:Destroy()");
  Frame();  // deleted here
  ASSERT_EQ(nullptr, Manager().FindByName("doomed"));

  // pcall's results are recorded on one line, so a failed call gives a line starting with "false "
  // followed by the message.
  RunLua("record(pcall(function() return doomed:GetX() end))");
  ASSERT_EQ(1u, Recorded().size());
  EXPECT_EQ(0u, Recorded()[0].find("false ")) << Recorded()[0];
  EXPECT_NE(std::string::npos, Recorded()[0].find("object was deleted")) << Recorded()[0];

  RunLua("doomed:SetX(5)");
  ASSERT_FALSE(LuaErrors().empty());
  EXPECT_NE(std::string::npos, LuaErrors().back().find("object was deleted")) << LuaErrors().back();
  // Counted first, so the next check needs a new error rather than the one just raised.
  const size_t shown = LuaErrors().size();
  RunLua("child:AttachTo(doomed)");
  ASSERT_GT(LuaErrors().size(), shown) << "a deleted entity passed as an argument is refused too";
  EXPECT_NE(std::string::npos, LuaErrors().back().find("object was deleted")) << LuaErrors().back();

  // After the errors, a frame and a new entity work as usual.
  Frame();
  RunLua("alive = CreateAutoRegisterEntity() alive:SetX(7) record(alive:GetX())");
  EXPECT_EQ("7", Recorded().back()) << "scripts and frames go on";
}

}  // namespace
