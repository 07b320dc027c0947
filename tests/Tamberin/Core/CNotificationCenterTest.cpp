/*
 * Checks the notification centre, which delivers named notifications, optionally tied to a counted
 * object, to observers registered with a name filter and an object filter. The first two tests
 * drive CNotificationCenterImpl directly with Recorder callbacks. They cover filtering, removal by
 * target, and changes made to the observer list while a post is running. NotificationLuaTest then
 * works through the process-wide centre from Lua scripts on the shared script host. It clears all
 * observers before and after each test and binds Probe so scripts can pass field and other as
 * objects.
 */
#include <gtest/gtest.h>

#include <luabind/detail/class_registry.hpp>

#include <functional>
#include <string>
#include <vector>

#include "ScriptHostFixture.h"
#include "Tamberin/Core/Notifications/CNotificationCenterImpl.h"

namespace {

using Tamberin::CNotification;
using Tamberin::CNotificationCenter;
using Tamberin::CNotificationCenterImpl;
using Tamberin::CPointer;
using Tamberin::CRefCounter;

// A counted object that bumps an external counter when destroyed, so a test can tell when its last
// reference went; without a counter it only serves as a distinct object to filter on.
class Probe : public CRefCounter {
 public:
  explicit Probe(int* deletions = nullptr) : deletions_(deletions) {}
  ~Probe() override {
    if (deletions_) ++*deletions_;
  }

 private:
  int* deletions_;
};

// A program observer that acts for a target and records what it was offered.
class Recorder : public Tamberin::CNotificationCallback {
 public:
  Recorder(std::vector<std::string>* seen, std::string label, void* target = nullptr)
      : seen_(seen), label_(std::move(label)), target_(target) {}
  // RemoveObserver matches this value, so a Recorder built with a target stops hearing once that
  // target is removed.
  void* GetTarget() const override { return target_; }
  void Invoke(CPointer<CNotification> notification) override {
    seen_->push_back(label_ + ":" + notification->GetName());
    // onInvoke lets a test change the centre from inside a delivery.
    if (onInvoke) onInvoke();
  }
  std::function<void()> onInvoke;

 private:
  std::vector<std::string>* seen_;
  std::string label_;
  void* target_;
};

// An empty name or a null object in a registration matches any value, while a posted empty name
// reaches no observer at all. Delivery follows registration order, as the expected lists show.
TEST(CNotificationCenterImpl, NameAndObjectFilters) {
  Probe field, other;
  struct Case {
    const char* name;
    CRefCounter* object;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"TextChanged", &field, {"any:TextChanged", "named:TextChanged", "field:TextChanged", "both:TextChanged"}},
      {"TextChanged", &other, {"any:TextChanged", "named:TextChanged"}},
      {"TextChanged", nullptr, {"any:TextChanged", "named:TextChanged"}},
      {"Clicked", &field, {"any:Clicked", "field:Clicked"}},
      {"", &field, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    CNotificationCenterImpl centre;
    centre.AddObserverHandler(new Recorder(&seen, "any"), "", nullptr);
    centre.AddObserverHandler(new Recorder(&seen, "named"), "TextChanged", nullptr);
    centre.AddObserverHandler(new Recorder(&seen, "field"), "", &field);
    centre.AddObserverHandler(new Recorder(&seen, "both"), "TextChanged", &field);
    // A null handler adds nothing that is heard: no case expects an extra entry.
    centre.AddObserverHandler(nullptr, "", nullptr);
    centre.PostNotification(c.name, c.object);
    // Posting an empty notification pointer delivers nothing, since each expected list holds only
    // the first post's entries.
    centre.PostNotification(CPointer<CNotification>());
    EXPECT_EQ(c.expected, seen) << "'" << c.name << "'";
  }
}

TEST(CNotificationCenterImpl, RemovingByTargetAndChangingTheListDuringAPost) {
  std::vector<std::string> seen;
  CNotificationCenterImpl centre;
  Probe owner;
  auto* first = new Recorder(&seen, "first");
  centre.AddObserverHandler(first, "", nullptr);
  centre.AddObserverHandler(new Recorder(&seen, "owned", &owner), "", nullptr);
  centre.AddObserverHandler(new Recorder(&seen, "last"), "", nullptr);
  // During the first delivery of A, the callback removes the owned recorder before it is reached
  // and adds a new one. It then clears itself so that B does not repeat this.
  first->onInvoke = [&] {
    centre.RemoveObserver(&owner);
    centre.AddObserverHandler(new Recorder(&seen, "late"), "", nullptr);
    first->onInvoke = nullptr;
  };

  centre.PostNotification("A", nullptr);
  EXPECT_EQ((std::vector<std::string>{"first:A", "last:A"}), seen)
      << "a removed observer hears nothing more; an added one waits for the next post";
  seen.clear();
  centre.PostNotification("B", nullptr);
  EXPECT_EQ((std::vector<std::string>{"first:B", "last:B", "late:B"}), seen);
  centre.RemoveObserver(nullptr);
}

// Scripts of the process's host observe the process's centre; each test starts with no observer
// and takes its own, and its objects' globals, away at its end.
class NotificationLuaTest : public ScriptHostFixture {
 protected:
  // Clears observers left by other tests before binding the two Probes as the Lua globals field
  // and other.
  void SetUp() override {
    ScriptHostFixture::SetUp();
    CNotificationCenter::Instance()->RemoveAllObservers();
    Lua().SetGlobal("field", &field);
    Lua().SetGlobal("other", &other);
  }
  void TearDown() override {
    CNotificationCenter::Instance()->RemoveAllObservers();
    // Setting the globals to nil drops the script's values that refer to the fixture's Probes
    // before those Probes are destroyed.
    Lua().DoString("field = nil other = nil");
    ScriptHostFixture::TearDown();
  }
  Tamberin::CScriptManager& Lua() {
    // The function-local static runs the registration only on the first call in the process, since
    // every test uses the same script manager state.
    static const bool bound = [] {
      lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
      // The program binds the counted base with its controls; without them the test does.
      if (!luabind::detail::class_registry::get_registry(L)->find_class(typeid(CRefCounter)))
        luabind::module(L)[luabind::class_<CRefCounter>("RefCounter")];
      // Probe is bound with CRefCounter as its base, so script values of field and other can be
      // passed where a counted object is expected.
      luabind::module(L)[luabind::class_<Probe, luabind::bases<CRefCounter>>("Probe")];
      return true;
    }();
    (void)bound;
    return *Tamberin::CScriptManager::Instance();
  }
  // Reads a Lua value as text by storing tostring of it in probe_text and reading that from the
  // stack, then pops it to leave the stack as it was.
  std::string Global(const std::string& name) {
    Lua().DoString("probe_text = tostring(" + name + ")");
    lua_State* L = Lua().GetState();
    lua_getglobal(L, "probe_text");
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }

  Probe field, other;
};

// HeardField is registered twice for the same name and object, so it runs twice per match. Posts
// with other or an empty name reach only HeardAll or nobody. RemoveObserver(field) leaves both
// script registrations in place, as the last post shows.
TEST_F(NotificationLuaTest, ScriptObserversFilterRunTwiceWhenAddedTwiceAndStay) {
  Lua().DoString(
      "heard = ''\n"
      "function HeardAll(n) heard = heard .. ' all:' .. n:GetName() end\n"
      "function HeardField(n) heard = heard .. ' field:' .. n:GetName() .. tostring(n:GetObject() == field) end\n"
      "NotificationCenter:AddObserver('HeardAll', '', nil)\n"
      "NotificationCenter:AddObserver('HeardField', 'Changed', field)\n"
      "NotificationCenter:AddObserver('HeardField', 'Changed', field)\n"
      "NotificationCenter:PostNotification('Changed', field)\n"
      "NotificationCenter:PostNotification('Changed', other)\n"
      "NotificationCenter:PostNotification('', field)\n"
      "NotificationCenter:RemoveObserver(field)\n"
      "NotificationCenter:PostNotification('Changed', field)");
  EXPECT_TRUE(ErrorEntries().empty()) << ErrorEntries()[0];
  EXPECT_EQ(
      " all:Changed field:Changedtrue field:Changedtrue all:Changed"
      " all:Changed field:Changedtrue field:Changedtrue",
      Global("heard"));
  EXPECT_EQ(CNotificationCenter::Instance(), CNotificationCenter::Instance());
}

TEST_F(NotificationLuaTest, AScriptMayKeepTheNotificationAfterThePost) {
  Lua().DoString(
      "function KeepIt(n)\n"
      "  if n:GetName() == 'Keep' then kept = n keptObject = n:GetObject() seenObject = keptObject == field end\n"
      "end\n"
      "NotificationCenter:AddObserver('KeepIt', 'Keep', nil)\n"
      "weak = setmetatable({}, { __mode = 'v' })");
  CNotificationCenter::Instance()->PostNotification("Keep", &field);
  // The count stays at zero: neither the post nor the script's copy of the notification holds a
  // count on field.
  EXPECT_EQ(0, field.GetRefCount()) << "the object is never counted";
  // After the post, kept:GetObject() gives nil, and reusing keptObject, taken during the post,
  // makes PostNotification fail inside pcall with the runtime_error text.
  Lua().DoString("collectgarbage() keptName = kept:GetName() .. tostring(kept:GetObject()) weak[1] = kept kept = nil\n"
                 "local ok, message = pcall(function() NotificationCenter:PostNotification('Again', keptObject) end)\n"
                 "objectAfter = tostring(ok) .. ' ' .. tostring(message) keptObject = nil");
  EXPECT_EQ("true", Global("seenObject"));
  EXPECT_EQ("Keepnil", Global("keptName")) << "after the post the object may be gone: the notification forgets it";
  EXPECT_EQ("false std::runtime_error: 'object was deleted'", Global("objectAfter"))
      << "and so does a reference to the object taken during the post";
  // With kept cleared, the weak-valued table lets the collector take the notification once no
  // strong reference to it remains.
  Lua().DoString("collectgarbage() collected = weak[1] == nil");
  EXPECT_EQ("true", Global("collected")) << "the notification goes with the script's last reference";
  EXPECT_TRUE(ErrorEntries().empty()) << ErrorEntries()[0];
}

}  // namespace
