// Adopting asks first: every call a script makes that takes an entity, element or animation over,
// handed one that already has an owner (a sequence, a button, a game object, an element, an
// animation entity, the entity manager), refuses it with a Lua error naming the call, or, where
// the call is about the picture, takes a copy. The owner goes on drawing what it holds and
// deletes it once; a fresh object is taken over as before.
#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "../Tamberin/Core/TextureFiles.h"
#include "SceneHarness.h"
#include "Tamberin/Core/App/CApplication.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CGameScreen.h"
#include "src/Base/CFactory.h"

namespace {

using Lines = std::vector<std::string>;

class AdoptionTest : public testsupport::SceneHarness {
 protected:
  AdoptionTest() { asApplication = true; }
  void SetUp() override {
    testsupport::WriteImage(folder / "red.png", 20, 20, 0xFFFF0000);
    std::ofstream(folder / kResourceScript) << "Sprite Red { texture = \"red.png\" rect = 0, 0, 20, 20 }\n";
    SceneHarness::SetUp();
    Application()->SetFactory(new Tamberin::CFactory);
    luabind::globals(Tamberin::CScriptManager::Instance()->GetState())["screen"] = new Tamberin::CGameScreen("level");
    RunLua(R"(
      -- Owners live on a stage of their own, so what the screen holds can go before them.
      stage = CreateAutoRegisterEntity()
      -- What the call answered ("ok" for nothing), "deleted" for a reference whose object is
      -- gone, or the error's text.
      function try(f)
        local ok, result = pcall(f)
        if ok then return result == nil and "ok" or tostring(result) end
        result = tostring(result)
        if string.find(result, "object was deleted", 1, true) then return "deleted" end
        return string.match(result, "^std::runtime_error: '(.*)'$") or result
      end
    )");
    Frame();
  }

  // Runs each case on its own: `make` leaves the object in `x` (and its owner, if any, in
  // `holder`), a frame passes, then `call` hands it on; the result is recorded, the owner and the
  // object run and draw for two frames, and `after` (if any) records what became of `x`. Then
  // the object and what the screen holds go, and the owner after them: the frames in between
  // show whether anything was freed twice or while still in use.
  struct Case {
    std::string object;
    std::string make;
    std::string call;
    std::string result;
    std::string after = {};
    std::string afterResult = {};
  };
  void Run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.call + " given " + c.object);
      RunLua("x, holder = nil, nil " + c.make);
      Frame();
      RunLua("record(try(function() " + c.call + " end))");
      Frame();
      Frame();
      Lines expected{c.result};
      if (!c.after.empty()) {
        RunLua("record(try(function() " + c.after + " end))");
        expected.push_back(c.afterResult);
      }
      // Animations have no Destroy, and an owner on the screen goes with it.
      RunLua("pcall(function() x:Destroy() end) screen:DestroyChildren() x, other = nil, nil collectgarbage()");
      Frame();
      Frame();
      RunLua("pcall(function() holder:Destroy() end) holder = nil");
      Frame();
      Frame();
      EXPECT_EQ(expected, Recorded());
      RunLua("calls = {}");
    }
    EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
  }
};

// Each kind of owner an entity or an element can have, and none.
constexpr const char* kInSequence =
    "holder = CreateCompositionSequence() holder:AttachTo(stage) holder:Play() "
    "x = CreateCompositionElement('red.png') x:SetName('x') holder:AddElement(x)";
constexpr const char* kSequenceInSequence =
    "holder = CreateCompositionSequence() holder:AttachTo(stage) holder:Play() "
    "x = CreateCompositionSequence() x:AddElement(CreateCompositionElement('red.png')) holder:AddElement(x) x:Play()";
constexpr const char* kCaption =
    "holder = CreateButton('Red', 'Red', 'Red', 'b', nil) holder:AttachTo(stage) holder:SetTitle('b') "
    "x = holder:GetCaption()";
constexpr const char* kJoinedElement = "x = CreateCompositionElement('red.png') screen:AttachElement(x)";
constexpr const char* kJoinedButton = "x = CreateButton('Red', 'Red', 'Red', 'b', nil)";
constexpr const char* kFreshElement = "x = CreateCompositionElement('red.png') x:SetName('x')";
constexpr const char* kFreshEntity = "x = AnimEntity()";

TEST_F(AdoptionTest, AttachElementRefusesWhatAnotherOwnerHolds) {
  const std::string refused = "AttachElement: the object already has an owner";
  const char* attach = "screen:AttachElement(x)";
  Run({
      {"an element a sequence holds", kInSequence, attach, refused},
      {"a sequence a sequence holds", kSequenceInSequence, attach, refused},
      {"a button's caption", kCaption, attach, refused},
      // The manager owns these already: attaching them is all there is to do.
      {"an element the manager holds", kJoinedElement, attach, "ok", "return x:GetParent():GetName()", "level"},
      {"a button", kJoinedButton, attach, "ok", "return x:GetParent():GetName()", "level"},
      {"a fresh element", kFreshElement, attach, "ok", "return x:GetParent():GetName()", "level"},
      {"a script's entity", kFreshEntity, attach, "ok", "return x:GetParent():GetName()", "level"},
  });
}

TEST_F(AdoptionTest, AddElementRefusesWhatAnotherOwnerHolds) {
  const std::string refused = "AddElement: the object already has an owner";
  const char* add = "other = CreateCompositionSequence() other:AttachTo(screen) other:AddElement(x)";
  Run({
      {"an element a sequence holds", kInSequence, add, refused},
      {"an element this sequence holds", kInSequence, "holder:AddElement(x)", refused},
      {"a sequence a sequence holds", kSequenceInSequence, add, refused},
      {"an element the manager holds", kJoinedElement, add, refused},
      {"a fresh element", kFreshElement, add, "ok", "return other:GetElementByName('x') ~= nil", "true"},
      // Still on the manager's pending list: the sequence takes it from there.
      {"an element just attached", "x = CreateCompositionElement('red.png') x:SetName('x')",
       "screen:AttachElement(x) " + std::string(add), "ok", "return other:GetElementByName('x') ~= nil", "true"},
  });
}

// Each kind of owner an animation can have, and the script that made it. A game object is about
// its picture: one that has an owner is copied and stays its owner's, a script's own is taken.
TEST_F(AdoptionTest, CreateObjectCopiesAnAnimationAnotherOwnerHolds) {
  // The object goes at once: what it took goes with it, a copy leaves the original to its owner.
  const char* create = "screen:CreateObject('o', x, 100, 100, 0, 0, 1, 1) screen:DeleteObject('o')";
  const char* gone = "return x:GetWidth()";
  Run({
      {"an element's texture",
       "holder = CreateCompositionSequence() holder:AttachTo(stage) holder:Play() "
       "local e = CreateCompositionElement('red.png') holder:AddElement(e) x = e:GetTexture()",
       create, "ok", gone, "20"},
      {"a game object's animation",
       "holder = screen:CreateObject('h', CreateAnimationByTextureName('red.png'), 50, 50, 0, 0, 1, 1) "
       "x = holder:GetAnimation()",
       create, "ok", gone, "20"},
      {"an animation entity's animation", "holder = screen:CreateAnimation('red.png') x = holder:GetAnimation()",
       create, "ok", gone, "20"},
      {"a script's animation", "x = CreateAnimationByTextureName('red.png')", create, "ok", gone, "deleted"},
  });
}

}  // namespace
