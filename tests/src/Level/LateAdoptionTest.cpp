// Adopting calls made late: from a scripted screen's OnBeforeDestroy and from Lua finalizers that
// run while the screen goes (a proxy the handler drops and collects, a proxy the screen's own
// object holds, collected as the screen lets go of it), with the screen going as the scene ends
// (the engine deletes its entity manager with everything it holds) or in the middle of play. Each
// call either is refused with a Lua error naming it, the object staying with its owner, or is done
// in full: the adopter holds the object and deletes it once. What the scene held is gone once
// it ended, and nothing is freed twice.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "scene/CCountBase.h"

namespace {

using Lines = std::vector<std::string>;

// The screen whose end makes the late calls: LATE runs in its OnBeforeDestroy, in the finalizer of
// a proxy that OnBeforeDestroy drops and collects, or in the finalizer of a proxy its object holds
// (collected by the screen as it lets go of the object), as LATE_WHERE says.
const char kLateOwner[] = R"(
local function Proxy()
  local proxy = newproxy(true)
  getmetatable(proxy).__gc = function() LATE() end
  return proxy
end
function LateOwner(name, screen)
  local t = {}
  LATE_SCREEN = screen
  if LATE_WHERE == 'held' then t.proxy = Proxy() end
  function t:OnBeforeDestroy()
    if LATE_WHERE == 'destroy' then LATE() end
    if LATE_WHERE == 'collect' then
      local proxy = Proxy()
      proxy = nil
      collectgarbage()
    end
  end
  return t
end
function Plain(name, screen) return {} end
-- What the call answered (its text; "ok" for nothing), "deleted" for a reference whose object is
-- gone, or the error's text.
function try(f)
  local ok, result = pcall(f)
  if ok then return result == nil and 'ok' or tostring(result) end
  result = tostring(result)
  if string.find(result, 'object was deleted', 1, true) then return 'deleted' end
  return string.match(result, "^std::runtime_error: '(.*)'$") or result
end
function Element(name)
  local element = CreateCompositionElement('box.png')
  element:SetName(name)
  return element
end
-- Each row's objects live in its own table o.
LATE = function()
  for _, row in ipairs(ROWS) do
    local result = try(function() return row.call(row.o) end)
    record('late ' .. row.name .. ': ' .. result)
    if row.after then record('late ' .. row.name .. ' after: ' .. try(function() return row.after(row.o) end)) end
  end
end
)";

struct Row {
  std::string name;
  // Before the last frame.
  std::string make;
  // After it.
  std::string last;
  std::string call;
  std::string result;
  // Looked at right after the call: what became of the object.
  std::string after = {};
  std::string afterResult = {};
};

const std::string kAddRefused = "AddElement: the object already has an owner";
const std::string kAttachRefused = "AttachElement: the object already has an owner";

// OTHER is a live game screen, LATE_SCREEN the screen being deleted, play_field the level's.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"AddElement, an element the manager keeps", "o.seq = CreateCompositionSequence() o.el = Element('e1')", "",
       "o.seq:AddElement(o.el)", "ok", "return o.seq:GetElementByName('e1') ~= nil", "true"},
      {"AddElement, an element waiting to join", "o.seq = CreateCompositionSequence() o.el = Element('e2')",
       "OTHER:AttachElement(o.el)", "o.seq:AddElement(o.el)", "ok",
       "return o.seq:GetElementByName('e2') ~= nil", "true"},
      {"AddElement, an element that joined",
       "o.seq = CreateCompositionSequence() o.el = Element('e3') OTHER:AttachElement(o.el)", "",
       "o.seq:AddElement(o.el)", kAddRefused, "return o.el:GetParent():GetName()", "Other"},
      {"AddElement, an element another sequence holds",
       "o.seq = CreateCompositionSequence() o.el = Element('e4') o.holder = CreateCompositionSequence() "
       "o.holder:AddElement(o.el)",
       "", "o.seq:AddElement(o.el)", kAddRefused, "return o.holder:GetElementByName('e4') ~= nil", "true"},
      {"AddElement, an element made there", "o.seq = CreateCompositionSequence()", "",
       "o.seq:AddElement(Element('e5'))", "ok", "return o.seq:GetElementByName('e5') ~= nil", "true"},
      {"AddElement to a sequence made there", "o.el = Element('e6')", "",
       "o.seq = CreateCompositionSequence() o.seq:AddElement(o.el)", "ok",
       "return o.seq:GetElementByName('e6') ~= nil", "true"},
      {"AttachElement, an element the manager keeps", "o.el = Element('e7')", "", "OTHER:AttachElement(o.el)", "ok",
       "return o.el:GetParent():GetName()", "Other"},
      {"AttachElement, a script's entity", "", "", "o.entity = AnimEntity() OTHER:AttachElement(o.entity)", "ok",
       "return o.entity:GetParent():GetName()", "Other"},
      {"AttachElement, a button's caption", "o.button = CreateButton('box.png', 'box.png', 'box.png', 'b', nil)", "",
       "OTHER:AttachElement(o.button:GetCaption())", kAttachRefused},
      {"AttachElement, an element a sequence holds",
       "o.el = Element('e8') o.holder = CreateCompositionSequence() o.holder:AddElement(o.el)", "",
       "OTHER:AttachElement(o.el)", kAttachRefused, "return o.holder:GetElementByName('e8') ~= nil", "true"},
      {"AttachElement to the screen being deleted", "o.el = Element('e9')", "", "LATE_SCREEN:AttachElement(o.el)",
       "ok", "return o.el:GetParent():GetName()", "LateOwner"},
      {"AttachElement, the screen being deleted", "", "", "OTHER:AttachElement(LATE_SCREEN)", kAttachRefused},
      {"CreateObject, a script's animation", "", "",
       "return OTHER:CreateObject('o1', CreateAnimationByTextureName('box.png'), 10, 10, 0, 0, 1, 1):GetName()", "o1"},
      {"CreateObject, an element's texture", "o.el = Element('e10')", "",
       "return OTHER:CreateObject('o2', o.el:GetTexture(), 10, 10, 0, 0, 1, 1):GetName()", "o2",
       "return o.el:GetTexture():GetWidth()", "40"},
      {"CreateObject, a game object's animation",
       "o.object = OTHER:CreateObject('g3', CreateAnimationByTextureName('box.png'), 50, 50, 0, 0, 1, 1)", "",
       "return OTHER:CreateObject('o3', o.object:GetAnimation(), 10, 10, 0, 0, 1, 1):GetName()", "o3",
       "return o.object:GetAnimation():GetWidth()", "40"},
      {"CreateObject on the play field", "", "",
       "return play_field:CreateObject('o4', CreateAnimationByTextureName('box.png'), 10, 10, 0, 0, 1, 1):GetName()",
       "o4"},
      {"CreateObject on the screen being deleted", "", "",
       "return LATE_SCREEN:CreateObject('o5', CreateAnimationByTextureName('box.png'), 10, 10, 0, 0, 1, 1):GetName()",
       "o5"},
  };
  return rows;
}

// Where the late calls run, and how the screen goes: as the scene ends, or destroyed in play.
struct Variant {
  const char* where;
  bool sceneEnds;
};

void PrintTo(const Variant& variant, std::ostream* out) {
  *out << variant.where << (variant.sceneEnds ? " as the scene ends" : " in play");
}

class LateAdoptionTest : public testsupport::LevelFixture, public ::testing::WithParamInterface<Variant> {
 protected:
  void SetUp() override {
    liveBefore_ = OrrinFramework::CCountBase::GetLiveCount();
    LevelFixture::SetUp();
    std::ofstream(folder / "late.lua") << kLateOwner;
  }

  static std::string Function(const std::string& body) { return "function(o) " + body + " end"; }

  int liveBefore_ = 0;
};

TEST_P(LateAdoptionTest, EachCallIsRefusedOrDoneInFull) {
  const Variant variant = GetParam();
  std::string rows = "ROWS = {";
  Lines expected;
  for (const Row& row : Rows()) {
    rows += "{name = [[" + row.name + "]], o = {}, make = " + Function(row.make) + ", last = " + Function(row.last) +
            ", call = " + Function(row.call);
    if (!row.after.empty()) rows += ", after = " + Function(row.after);
    rows += "},\n";
    expected.push_back("late " + row.name + ": " + row.result);
    if (!row.after.empty()) expected.push_back("late " + row.name + " after: " + row.afterResult);
  }
  RunLua(rows + "}");
  RunLua(std::string("LATE_WHERE = '") + variant.where + "'");
  // Made before the level, the screen goes before the level's play field when the scene ends.
  RunLua("LATE_OWNER = CreateScriptedScreen('" + (folder / "late.lua") + "', 'LateOwner')");
  MakeLevel();
  RunLua("OTHER = CreateScriptedScreen('" + (folder / "late.lua") + "', 'Plain') OTHER:SetName('Other')");
  RunLua("for _, row in ipairs(ROWS) do row.make(row.o) end");
  Frame();
  RunLua("for _, row in ipairs(ROWS) do row.last(row.o) end");
  if (variant.sceneEnds) {
    EndScene();
  } else {
    RunLua("LATE_OWNER:Destroy()");
    Frame();
    Frame();
  }

  Lines late;
  for (const std::string& line : Recorded())
    if (line.rfind("late ", 0) == 0) late.push_back(line);
  EXPECT_EQ(expected, late);
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];

  // Whatever was done went with the scene: nothing outlives it.
  if (!variant.sceneEnds) EndScene();
  RunLua("ROWS, OTHER, LATE_OWNER, LATE_SCREEN = nil, nil, nil, nil collectgarbage() collectgarbage()");
  EXPECT_EQ(liveBefore_, OrrinFramework::CCountBase::GetLiveCount()) << "scene objects left";
}

INSTANTIATE_TEST_SUITE_P(, LateAdoptionTest,
                         ::testing::Values(Variant{"destroy", true}, Variant{"collect", true}, Variant{"held", true},
                                           Variant{"destroy", false}, Variant{"collect", false},
                                           Variant{"held", false}),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                           return std::string(info.param.where) + (info.param.sceneEnds ? "AsTheSceneEnds" : "InPlay");
                         });

}  // namespace
