// The binder queue seen through the script host, and the conventions every bound class relies
// on, shown on small classes of the test's own.
#include <gtest/gtest.h>

#include <luabind/adopt_policy.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "ScriptHostFixture.h"

namespace {

using LuaBindingTest = ScriptHostFixture;

// A minimal class that the test binds under another name.
class Clock {
 public:
  void Clear() { cleared = true; }
  bool cleared = false;
};

// Posted binders wait for the first entry into the host, then run once each in the order they were
// posted.
TEST_F(LuaBindingTest, BindersRunOnceInOrderAtTheFirstEntry) {
  std::vector<std::string> ran;
  queue.Post([&] {
    ran.push_back("first");
    // Every binder enters the host; the rest must not run early or twice.
    luabind::module(host->GetState())[luabind::def("First", +[] { return 1; })];
    host->SetGlobal("fromBinder", 1);
  });
  queue.Post([&] {
    ran.push_back("second");
    luabind::module(host->GetState())[luabind::def("Second", +[] { return 2; })];
  });
  EXPECT_TRUE(ran.empty()) << "making the host binds nothing";

  // Setting a global is the first entry, which runs both binders.
  host->SetGlobal("SCR_W", 1024);
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), ran);
  // 1 + 2 + the binder's global 1 = 4, and this call does not run the binders again.
  host->DoString("sum = First() + Second() + fromBinder");
  EXPECT_EQ("4", GlobalText("sum"));
  EXPECT_EQ(2u, ran.size());
}

// The second binder makes the global Timer a function, yet a Clock published afterwards still
// reaches Clear through its bound class.
TEST_F(LuaBindingTest, LaterGlobalReplacesTheClassNameWhileObjectsKeepTheirMethods) {
  queue.Post([&] {
    luabind::module(host->GetState())[luabind::class_<Clock>("Timer").def("Clear", &Clock::Clear)];
  });
  queue.Post([&] {
    luabind::module(host->GetState())[luabind::def("Timer", +[](const std::string& name) { return name; })];
  });
  Clock clock;
  host->SetGlobal("clock", &clock);
  host->DoString("kind = type(Timer) clock:Clear()");
  EXPECT_EQ("function", GlobalText("kind"));
  EXPECT_TRUE(clock.cleared);
  EXPECT_TRUE(ErrorEntries().empty()) << ErrorEntries()[0];
}

class Log {
 public:
  void Add(const std::string& line) { lines.push_back(line); }
  std::vector<std::string> lines;
};

// Before an object is published, the global Console is the class, so calling Log on it is one
// reported error; SetGlobal then puts the object under that name.
TEST_F(LuaBindingTest, ObjectTakesTheNameOfItsClassWhenPublished) {
  queue.Post([&] { luabind::module(host->GetState())[luabind::class_<Log>("Console").def("Log", &Log::Add)]; });
  host->DoString("classObject = Console Console:Log('early')");
  EXPECT_EQ(1u, ErrorEntries().size()) << "the global is the class: no object to call yet";

  Log log;
  host->SetGlobal("Console", &log);
  host->DoString("Console:Log('hello') replaced = tostring(Console ~= classObject)");
  EXPECT_EQ("true", GlobalText("replaced"));
  EXPECT_EQ(std::vector<std::string>{"hello"}, log.lines);
}

// Two bases, the second at a non-zero offset in the object.
class Named {
 public:
  virtual ~Named() = default;
  std::string GetName() const { return name; }
  std::string name = "named";
};
class Counted {
 public:
  virtual ~Counted() = default;
  int GetCount() const { return count; }
  int count = 7;
};
// alive counts widgets built through the int constructor, which Widget(n) in Lua uses; the
// default-built Button in the tests leaves it alone.
class Widget : public Named, public Counted {
 public:
  Widget() = default;
  explicit Widget(int size) : size(size) { ++alive; }
  ~Widget() override {
    if (size) --alive;
  }
  virtual std::string Kind() const { return "widget"; }
  std::string Describe(int n) const { return "int " + std::to_string(n); }
  std::string Describe(const std::string& s) const { return "string " + s; }
  std::string Describe(int a, int b) const { return "pair " + std::to_string(a + b); }
  void Fail() const { throw std::runtime_error("widget broke"); }
  int size = 0;
  static int alive;
};
int Widget::alive = 0;
class Button : public Widget {
 public:
  std::string Kind() const override { return "button"; }
};
// Passing a Button here needs its pointer moved to the Counted part, which sits after Named.
int CountOf(const Counted* counted) { return counted->GetCount(); }

// Each Describe overload needs a cast to pick its member pointer; binding all three under one name
// lets luabind choose by the Lua argument types and count.
void BindWidgets(lua_State* L) {
  using luabind::class_;
  luabind::module(L)[
      class_<Named>("Named").def("GetName", &Named::GetName).def_readwrite("name", &Named::name),
      class_<Counted>("Counted").def("GetCount", &Counted::GetCount),
      class_<Widget, luabind::bases<Named, Counted>>("Widget")
          .def(luabind::constructor<int>())
          .def("Kind", &Widget::Kind)
          .def("Describe", (std::string(Widget::*)(int) const) & Widget::Describe)
          .def("Describe", (std::string(Widget::*)(const std::string&) const) & Widget::Describe)
          .def("Describe", (std::string(Widget::*)(int, int) const) & Widget::Describe)
          .def("Fail", &Widget::Fail)
          .def_readonly("size", &Widget::size),
      class_<Button, Widget>("Button"),
      luabind::def("CountOf", &CountOf)];
}

TEST_F(LuaBindingTest, BoundClassesFollowTheConventions) {
  queue.Post([&] { BindWidgets(host->GetState()); });
  Button button;
  button.count = 3;
  // The object is published as a Button, whose methods are bound only through Widget and its two
  // bases, so the cases show which part each call reaches.
  host->SetGlobal("button", &button);

  struct Case {
    const char* expression;
    const char* expected;
  };
  const Case cases[] = {
      {"button:GetCount()", "3"},               // a method of the second base reaches the right part
      {"CountOf(button)", "3"},                 // the object converts to that base when passed back
      {"button:GetName()", "named"},            // a method of the first base
      {"button:Kind()", "button"},              // the derived override runs
      {"button:Describe(2)", "int 2"},          // overloads by Lua type
      {"button:Describe('x')", "string x"},
      {"button:Describe(2, 3)", "pair 5"},      // and by parameter count
      {"Widget(4).size", "4"},                  // a constructor callable from the class
  };
  for (const Case& c : cases) {
    host->DoString(std::string("result = ") + c.expression);
    EXPECT_EQ(c.expected, GlobalText("result")) << c.expression;
  }
  host->DoString("button.name = 'renamed'");
  // name is bound read-write, so an assignment in Lua changes the C++ object.
  EXPECT_EQ("renamed", button.name) << "properties write through";
  EXPECT_TRUE(ErrorEntries().empty()) << ErrorEntries()[0];
}

// A Widget made in Lua belongs to Lua: collecting it runs the destructor, which brings alive back
// to 0.
TEST_F(LuaBindingTest, ObjectsMadeInLuaBelongToLua) {
  queue.Post([&] { BindWidgets(host->GetState()); });
  host->DoString("made = Widget(9)");
  EXPECT_EQ(1, Widget::alive);
  host->DoString("made = nil collectgarbage()");
  EXPECT_EQ(0, Widget::alive);
}

// A C++ exception and an argument that fits no overload each become a Lua error, reported once on
// the console and once in the log.
TEST_F(LuaBindingTest, ProgramExceptionsAndBadArgumentsBecomeReportedLuaErrors) {
  queue.Post([&] { BindWidgets(host->GetState()); });
  Widget widget;
  host->SetGlobal("widget", &widget);
  host->DoString("function Break() widget:Fail() end\nfunction Misuse() widget:Describe({}) end");
  host->CallFunction("Break");
  host->CallFunction("Misuse");
  ASSERT_EQ(2u, console.Lines().size());
  EXPECT_NE(std::string::npos, console.Lines()[0].find("widget broke")) << console.Lines()[0];
  EXPECT_NE(std::string::npos, console.Lines()[1].find("No matching overload")) << console.Lines()[1];
  EXPECT_EQ(2u, ErrorEntries().size());
}

}  // namespace
