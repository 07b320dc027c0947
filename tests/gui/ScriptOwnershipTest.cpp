// Who owns what a script makes once C++ takes it, and what a script's reference does once C++
// deleted the object behind it: every object a script constructs, handed to every call that can
// give it to the entity manager, and every part C++ may free that a script can hold.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../Tamberin/Core/TextureFiles.h"
#include "PsiWriter.h"
#include "SceneHarness.h"

namespace {

using Lines = std::vector<std::string>;

class ScriptOwnershipTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    testsupport::WriteImage(folder / "red.png", 4, 4, 0xFFFF0000);
    std::ofstream(folder / "spark.psi", std::ios::binary) << testsupport::StillSparkPsi();
    std::ofstream(folder / kResourceScript) << "Animation Strip {\n texture = \"red.png\"\n rect = 0, 0, 2, 2\n"
                                               " frames = 2\n fps = 10\n}\n"
                                               "Sprite Red { texture = \"red.png\" rect = 0, 0, 4, 4 }\n";
    SceneHarness::SetUp();
    // Reads a reference after its object may be gone: "ok" with the call's answer, or why not.
    RunLua(R"(
      function use(f)
        local ok, result = pcall(f)
        if ok then return "ok" end
        return string.find(tostring(result), "object was deleted", 1, true) and "deleted" or tostring(result)
      end
    )");
  }
};

TEST_F(ScriptOwnershipTest, WhatAScriptConstructsHasOneOwnerWhateverTakesIt) {
  struct Call {
    const char* holder;  // made before the object
    const char* call;    // may hand the object to the entity manager
    const char* shown;   // whether the holder shows the object
  };
  const Call attachElement{"CreateScreen()", "holder:AttachElement(keep)", "holder:HasChilds()"};
  const Call attachTo{"CreateAutoRegisterEntity()", "keep:AttachTo(holder)", "holder:HasChilds()"};
  // A sequence always has a child of its own (its effector); what it holds it draws itself.
  const Call addElement{"CreateCompositionSequence()", "holder:AddElement(keep)", "'never'"};
  struct Case {
    const char* constructor;
    Call call;
    // Whether the call was taken, and whether the holder still shows the object after the
    // script dropped its reference and collected.
    std::string droppedFirst;
    // A call through the script's reference after the holder was destroyed and deleted.
    std::string holderDeletedFirst;
  };
  const std::vector<Case> cases = {
      {"AnimEntity", attachElement, "true true", "deleted"},
      {"CParticleSystemEntity", attachElement, "true true", "deleted"},
      // Effectors are no entities to scripts ("OrrinAnimationEffector" has no Lua base).
      {"AnimationEffector", attachElement, "false false", "ok"},
      {"AutoRegAnimationEffector", attachElement, "false false", "ok"},
      // Attaching alone hands nothing over: the script's object goes with its reference.
      {"AnimEntity", attachTo, "true false", "ok"},
      {"CParticleSystemEntity", attachTo, "true false", "ok"},
      {"AnimationEffector", attachTo, "true false", "ok"},
      {"AutoRegAnimationEffector", attachTo, "true true", "deleted"},
      // Sequences hold composition elements only.
      {"AnimEntity", addElement, "false never", "ok"},
      {"CParticleSystemEntity", addElement, "false never", "ok"},
      {"AnimationEffector", addElement, "false never", "ok"},
      {"AutoRegAnimationEffector", addElement, "false never", "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.constructor) + " " + c.call.call);
    const std::string make = std::string("holder = ") + c.call.holder + " keep = " + c.constructor + "() " +
                             "taken = pcall(function() " + c.call.call + " end) ";
    RunLua(make + "keep = nil collectgarbage() collectgarbage()");
    Frame();
    Frame();
    RunLua(std::string("record(tostring(taken), tostring(") + c.call.shown + ")) holder:Destroy()");
    Frame();

    RunLua(make + "holder:Destroy()");
    Frame();
    Frame();
    RunLua("record(use(function() return keep:IsPaused() end)) keep = nil collectgarbage() collectgarbage()");
    Frame();
    EXPECT_EQ((Lines{c.droppedFirst, c.holderDeletedFirst}), Recorded());
    RunLua("calls = {}");
  }
  EXPECT_TRUE(LuaErrors().empty());
}

TEST_F(ScriptOwnershipTest, AReferenceToWhatCppFreedFailsInsteadOfReadingFreedMemory) {
  struct Case {
    const char* name;
    const char* make;  // leaves the reference in "kept"
    const char* free;  // makes C++ free what "kept" refers to (frames follow)
    const char* use;
  };
  const std::vector<Case> cases = {
      {"screen timer", "screen = CreateScreen() kept = screen:GetTimer()", "screen:Destroy()", "kept:Clear()"},
      {"element texture",
       "seq = CreateCompositionSequence() e = CreateCompositionElement('red.png') seq:AddElement(e) "
       "kept = e:GetTexture()",
       "seq:RemoveElement(e) e = nil", "return kept:GetWidth()"},
      {"entity animation", "screen = CreateScreen() entity = screen:CreateAnimationByRef('Strip') "
                           "kept = entity:GetAnimation()",
       "screen:Destroy()", "return kept:GetFrame()"},
      {"replaced animation", "entity = CreateAnimationEntity() entity:SetAnimRef('Strip') kept = entity:GetAnimation()",
       "entity:SetAnimRef('Strip') entity:Destroy()", "return kept:GetFrame()"},
      {"particle system", "ps = CreateParticleSystemEntity('spark.psi', '') kept = ps:GetParticleSystem()",
       "ps:Destroy()", "kept:Stop(false)"},
      {"particle record", "ps = CreateParticleSystemEntity('spark.psi', '') kept = ps:GetParticleSystem().info",
       "ps:Destroy()", "kept.fDirection = 1"},
      {"button sprite", "button = CreateButton('Red', 'Red', 'Red', 'b', nil) kept = button:GetSpriteUp()",
       "button:SetSpriteUp('Red')", "return kept:GetColor(0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunLua(std::string(c.make) + " record(use(function() " + c.use + " end))");
    RunLua(c.free);
    Frame();
    Frame();
    RunLua(std::string("record(use(function() ") + c.use + " end)) kept = nil collectgarbage()");
    EXPECT_EQ((Lines{"ok", "deleted"}), Recorded());
    RunLua("calls = {}");
  }
  EXPECT_TRUE(LuaErrors().empty());
}

}  // namespace
