// A script applies every operator to the program's objects, with the object on either side or both,
// live, deleted or without a C++ object, and anything on the other side: each is a Lua error or
// the operator's defined result, never a crash. Operators keep Lua's own C call limit.
#include <gtest/gtest.h>

#include <luabind/operator.hpp>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "ScriptHostFixture.h"

namespace {

struct Plain {
  const Tamberin::CLifeline& GetLifeline() const { return lifeline; }
  Tamberin::CLifeline lifeline;
};

// Defines some operators through luabind, each with a number or another of its kind.
struct Counter {
  const Tamberin::CLifeline& GetLifeline() const { return lifeline; }
  int operator()(int x) const { return value + x; }
  Tamberin::CLifeline lifeline;
  int value = 5;
};
int operator+(const Counter& counter, int x) { return counter.value + x; }
int operator+(int x, const Counter& counter) { return x + counter.value; }
int operator-(const Counter& counter) { return -counter.value; }
bool operator<(const Counter& a, const Counter& b) { return a.value < b.value; }
bool operator==(const Counter& a, const Counter& b) { return a.value == b.value; }
std::ostream& operator<<(std::ostream& out, const Counter& counter) { return out << "Counter " << counter.value; }

void BindClasses(lua_State* L) {
  using luabind::self;
  luabind::module(L)[luabind::class_<Plain>("Plain"),
                     luabind::class_<Counter>("Counter")
                         .def(self + int())
                         .def(int() + self)
                         .def(-self)
                         .def(self < self)
                         .def(self == self)
                         .def(luabind::tostring(self))
                         .def(self(int()))];
}

// A script's class on a bound one, made without its C++ part, defining ".." itself.
constexpr const char* kHollowClass =
    "class 'Hollow' (Plain)\n"
    "function Hollow:__init() end\n"
    "function Hollow:__concat(other) return 'hollow' end\n"
    "hollow = Hollow()";

enum class Shape { kBinary, kUnary, kCall, kEqual, kOrder };

struct Operator {
  const char* format;  // %1 and %2 stand for the operands
  const char* event;
  Shape shape;
};

struct Operand {
  const char* lua;
  const char* className;  // as luabind names it (a script's class by its bound base); null: no object
  bool deleted;
};

std::string Expression(const Operator& op, const Operand& a, const Operand& b) {
  std::string text = op.format;
  for (const auto& [mark, value] : {std::pair{"%1", a.lua}, std::pair{"%2", b.lua}})
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.replace(at, 2, value);
  return text;
}

struct Expected {
  bool ok;
  std::string text;  // the result as tostring gives it, or a part of the error message
};

// What the program defines for an operator: Counter's operators with the operands they take, and
// Hollow's "..". (Deleted operands never get here.)
std::optional<Expected> Defined(const Operator& op, const Operand& a, const Operand& b) {
  const std::string event = op.event, first = a.lua, second = b.lua;
  const bool counterA = first == "counter", counterB = second == "counter";
  if (event == "__concat" && (first == "hollow" || second == "hollow")) return Expected{true, "hollow"};
  if (event == "__add" && (counterA || counterB)) {
    if ((counterA && second == "1") || (counterB && first == "1")) return Expected{true, "6"};
    return Expected{false, "No matching overload"};
  }
  if (event == "__unm" && counterA) return Expected{true, "-5"};
  if (event == "__tostring" && counterA) return Expected{true, "Counter 5"};
  // luabind looks for a call operator on the first argument too.
  if (event == "__call" && (counterA || counterB))
    return counterA && second == "1" ? Expected{true, "6"} : Expected{false, "No matching overload"};
  if ((event == "__lt" || event == "__eq") && (counterA || counterB)) {
    if (counterA && counterB) return Expected{true, "false"};
    return Expected{false, "No matching overload"};
  }
  return std::nullopt;
}

// Lua 5.1 asks an operand's metatable as follows: arithmetic and ".." when either operand is no
// number or string (the first operand's first); "-", "#", a call and tostring the first operand's
// only; "==" only for two different userdata with the same metamethod, "<" and "<=" only for two
// values of one type. Null: no object's operator is asked, the cell is Lua's own.
std::optional<Expected> Expect(const Operator& op, const Operand& a, const Operand& b) {
  const bool objectA = a.className, objectB = b.className;
  if (!objectA && !objectB) return std::nullopt;
  const bool sameValue = std::string(a.lua) == b.lua;
  bool asked = false;
  switch (op.shape) {
    case Shape::kBinary:
      asked = objectA || objectB;
      break;
    case Shape::kUnary:
    case Shape::kCall:
      asked = objectA;
      break;
    case Shape::kEqual:
      if (sameValue) return Expected{true, "true"};
      if (objectA != objectB) return Expected{true, "false"};
      asked = objectA;
      break;
    case Shape::kOrder:
      if (objectA != objectB) return Expected{false, "attempt to compare"};
      asked = objectA;
      break;
  }
  if (!asked) return std::nullopt;
  const bool unary = op.shape == Shape::kUnary;
  if (a.deleted || (!unary && b.deleted)) return Expected{false, Tamberin::kObjectDeleted};
  if (auto defined = Defined(op, a, b)) return defined;
  const std::string event = op.event;
  if (event == "__eq") return Expected{true, "false"};
  if (event == "__tostring") return Expected{true, std::string(a.className) + " object: "};
  const char* named = objectA ? a.className : b.className;
  return Expected{false, std::string("class ") + named + ": no " + event + " operator defined."};
}

class ScriptOperatorsTest : public ScriptHostFixture {
 protected:
  void SetUp() override {
    ScriptHostFixture::SetUp();
    host->Bind(&BindClasses);
    host->SetGlobal("plain", plain_.get());
    host->SetGlobal("gone", gone_.get());
    host->SetGlobal("counter", counter_.get());
    host->SetGlobal("spent", spent_.get());
    gone_.reset();
    spent_.reset();
    host->DoString(kHollowClass);
  }

  // Runs the expression as a game script would, protected: "ok: <result>" or "error: <message>".
  std::string Outcome(const std::string& expression) {
    host->DoString("local ok, r = pcall(function() return " + expression +
                   " end)\noutcome = (ok and 'ok: ' or 'error: ') .. tostring(r)");
    return GlobalText("outcome");
  }

 private:
  std::unique_ptr<Plain> plain_ = std::make_unique<Plain>();
  std::unique_ptr<Plain> gone_ = std::make_unique<Plain>();
  std::unique_ptr<Counter> counter_ = std::make_unique<Counter>();
  std::unique_ptr<Counter> spent_ = std::make_unique<Counter>();
};

TEST_F(ScriptOperatorsTest, EveryOperatorWithObjectsOnEitherSideIsAnErrorOrItsDefinedResult) {
  const Operator operators[] = {
      {"%1 .. %2", "__concat", Shape::kBinary}, {"%1 + %2", "__add", Shape::kBinary},
      {"%1 - %2", "__sub", Shape::kBinary},     {"%1 * %2", "__mul", Shape::kBinary},
      {"%1 / %2", "__div", Shape::kBinary},     {"%1 % %2", "__mod", Shape::kBinary},
      {"%1 ^ %2", "__pow", Shape::kBinary},     {"-%1", "__unm", Shape::kUnary},
      {"#%1", "__len", Shape::kUnary},          {"tostring(%1)", "__tostring", Shape::kUnary},
      {"(%1)(%2)", "__call", Shape::kCall},     {"%1 == %2", "__eq", Shape::kEqual},
      {"%1 < %2", "__lt", Shape::kOrder},       {"%1 <= %2", "__le", Shape::kOrder},
  };
  const Operand operands[] = {
      {"plain", "Plain", false},     {"gone", "Plain", true},     {"hollow", "Plain", false},
      {"counter", "Counter", false}, {"spent", "Counter", true},  {"1", nullptr, false},
      {"'x'", nullptr, false},       {"nil", nullptr, false},     {"{}", nullptr, false},
      {"Plain", nullptr, false},  // the class itself
  };
  const int top = lua_gettop(L());
  int cells = 0;
  for (const Operator& op : operators) {
    for (const Operand& a : operands) {
      for (const Operand& b : operands) {
        if (op.shape == Shape::kUnary && &b != &operands[0]) continue;
        const std::string expression = Expression(op, a, b);
        const std::string outcome = Outcome(expression);
        const std::optional<Expected> expected = Expect(op, a, b);
        ++cells;
        if (!expected) {
          EXPECT_TRUE(outcome.rfind("ok: ", 0) == 0 || outcome.rfind("error: ", 0) == 0) << expression;
          continue;
        }
        if (expected->ok)
          EXPECT_EQ(0u, outcome.rfind("ok: " + expected->text, 0)) << expression << " gave " << outcome;
        else
          EXPECT_TRUE(outcome.rfind("error: ", 0) == 0 && outcome.find(expected->text) != std::string::npos)
              << expression << " gave " << outcome << ", expected an error with " << expected->text;
      }
    }
  }
  EXPECT_EQ(14 * 10 * 10 - 3 * 10 * 9, cells);
  EXPECT_EQ(top, lua_gettop(L()));
  EXPECT_TRUE(ErrorEntries().empty()) << "pcall caught them all";
  host->DoString("after = 'still running'");
  EXPECT_EQ("still running", GlobalText("after"));
}

// The metatable's operators called by hand, through the debug library, with no object at all.
TEST_F(ScriptOperatorsTest, AnOperatorCalledWithoutAnObjectIsALuaError) {
  for (const char* event : {"__add", "__concat", "__unm", "__len", "__eq", "__lt", "__call", "__tostring"}) {
    const std::string expression = std::string("debug.getmetatable(plain).") + event + "(1, 'x')";
    EXPECT_EQ(0u, Outcome(expression).rfind("error: ", 0)) << expression;
  }
  host->DoString("after = 'still running'");
  EXPECT_EQ("still running", GlobalText("after"));
}

// The same with objects left on the Lua stack just above the operands by an earlier call: the
// guard reads the operands only and names the event.
TEST_F(ScriptOperatorsTest, AnOperatorCalledWithoutAnObjectReadsNothingPastItsOperands) {
  for (const char* event : {"__add", "__concat", "__lt", "__call"}) {
    host->DoString(std::string("local function g(...) end\n"
                               "local operator = debug.getmetatable(plain).") +
                   event +
                   "\n"
                   "g(1, 2, 3, plain, plain, plain, plain)\n"
                   "local ok, r = pcall(operator, 1, 'x')\n"
                   "outcome = (ok and 'ok: ' or 'error: ') .. tostring(r)");
    EXPECT_EQ(std::string("error: no object among the operands of ") + event, GlobalText("outcome")) << event;
  }
}

// A script's own operator that calls itself, until Lua refuses a deeper C call: ".." and "=="
// (which the host guards as it guards every operator).
std::string OperatorChain(const char* event, const char* expression) {
  const std::string name = std::string("Chain") + event;
  return "class '" + name + "'\nfunction " + name + ":__init() end\nfunction " + name + ":" + event +
         "() depth = depth + 1 return " + expression + " end\ndepth = 0\na, b = " + name + "(), " + name +
         "()\nlocal ok, message = pcall(function() return " + expression + " end)\noverflow = message";
}

// How deep the chain went; negative when it did not end at Lua's C call limit.
int ChainDepth(lua_State* L) {
  lua_getglobal(L, "overflow");
  const std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
  lua_getglobal(L, "depth");
  const int depth = message.find("C stack overflow") != std::string::npos ? int(lua_tointeger(L, -1)) : -1;
  lua_pop(L, 2);
  return depth;
}

// The host's guard adds no C call level: each chain goes as deep as in a state with luabind alone
// entered as the host enters (an entry costs two C call levels more than a plain lua_pcall: its
// protected call, and the call that lets the collector run; a plain state spends them on two
// pcalls).
TEST_F(ScriptOperatorsTest, OperatorsKeepLuasCallLevelLimit) {
  for (const auto& [event, expression] : {std::pair{"__concat", "a .. b"}, std::pair{"__eq", "a == b"}}) {
    const std::string chain = OperatorChain(event, expression);
    lua_State* bare = luaL_newstate();
    luaL_openlibs(bare);
    luabind::open(bare);
    ASSERT_EQ(0, luaL_dostring(bare, ("pcall(pcall, function()\n" + chain + "\nend)").c_str()));
    const int expected = ChainDepth(bare);
    lua_close(bare);
    ASSERT_GT(expected, 50) << event;
    host->DoString(chain);
    EXPECT_EQ(expected, ChainDepth(L())) << event;
  }
}

}  // namespace
