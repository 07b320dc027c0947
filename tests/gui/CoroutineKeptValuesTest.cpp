// What the program keeps from a script's call made inside a coroutine outlives that coroutine: each
// kind of kept value is set from a coroutine that is then dropped and collected, and afterwards
// run, replaced, and let go with its owner. A reference the program made through the coroutine's
// own thread would reach the freed thread at the replacement or the owner's end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneHarness.h"
#include "Tamberin/Core/Notifications/CNotificationCenter.h"

namespace {

using Lines = std::vector<std::string>;

class CoroutineKeptValuesTest : public testsupport::SceneHarness {
 protected:
  void PressKey() {
    Key(true, SDLK_a, SDL_SCANCODE_A);
    Frame();
    Key(false, SDLK_a, SDL_SCANCODE_A);
    Frame();
  }
  // Long enough for a sequence of 0.05 s to reach its end.
  void Play() {
    RunLua("owner:PlayFrom(0)");
    Frame(0.1f);
    Frame(0.1f);
  }
};

// A kept value's owner and its steps. `set` runs inside the coroutine, with the local `target`
// whose function "Hit" records "target"; the global function "ByName" records "by name".
struct SKind {
  const char* what;
  const char* make;  // makes the global `owner`
  const char* set;
  const char* replace;
  Lines replacedRun;  // what a run records after the replacement
  std::function<void()> run;
  std::function<void()> end;  // lets the owner go, with what it keeps
};

TEST_F(CoroutineKeptValuesTest, ValuesSetInACollectedCoroutineAreReplacedRunAndLetGo) {
  RunLua(R"(
    function ByName() record("by name") end
    -- Whatever the program keeps of the target is all that holds it.
    held = setmetatable({}, { __mode = "k" })
    function fromCoroutine(set, suspend)
      local co = coroutine.create(function()
        local target = { Hit = function() record("target") end }
        held[target] = true
        set(target)
        if suspend then coroutine.yield() end
      end)
      assert(coroutine.resume(co))
    end
    function heldCount()
      local n = 0
      for _ in pairs(held) do n = n + 1 end
      return n
    end
  )");
  const auto destroy = [this] {
    RunLua("owner:Destroy() owner = nil");
    Frame();
    Frame();
  };
  const auto pressKey = [this] { PressKey(); };
  const auto play = [this] { Play(); };
  const SKind kinds[] = {
      {"a control's action target", "owner = CreateSlider() owner:SetKeyEquivalent(65)",
       "owner:SetAction('Hit', target)", "owner:SetAction('ByName')", {"by name"}, pressKey,
       destroy},
      {"a sequence's end action target",
       "owner = CreateCompositionSequence() owner:SetDuration(0.05) owner:SetDestroysOnEnd(false) "
       "owner:AttachTo(CreateScreen())",
       "owner:SetEndAction('Hit', target)", "owner:SetEndAction('ByName')", {"by name"}, play,
       destroy},
      // Observers are kept by name, and one more comes beside them; the target is the script's alone.
      {"a notification observer", "owner = NotificationCenter",
       "Observed = target.Hit owner:AddObserver('Observed', 'ping', nil)", "owner:AddObserver('ByName', 'ping', nil)",
       {"target", "by name"},
       [this] { RunLua("owner:PostNotification('ping', nil)"); },
       [] { Tamberin::CNotificationCenter::Instance()->RemoveAllObservers(); }},
  };
  for (const SKind& kind : kinds) {
    for (const bool suspended : {false, true}) {
      for (const bool replaced : {true, false}) {
        SCOPED_TRACE(std::string(kind.what) + (suspended ? ", coroutine left suspended" : ", coroutine finished") +
                     (replaced ? ", replaced" : ", let go with its owner"));
        RunLua(std::string("calls = {} ") + kind.make + " fromCoroutine(function(target) " + kind.set + " end, " +
               (suspended ? "true" : "false") + ") collectgarbage('collect') collectgarbage('collect')");
        Frame();  // the owner joins the entity manager
        kind.run();
        Lines expected{"target"};
        if (replaced) {
          RunLua(kind.replace);
          kind.run();
          expected.insert(expected.end(), kind.replacedRun.begin(), kind.replacedRun.end());
        }
        kind.end();
        RunLua("collectgarbage('collect') record('held', heldCount())");
        expected.push_back("held 0");
        EXPECT_EQ(expected, Recorded());
      }
    }
  }
  EXPECT_EQ(Lines{}, LuaErrors());
}

}  // namespace
