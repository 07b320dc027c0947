// Scripts keep references to program objects that the program deletes on its own schedule: a call
// through such a reference is a Lua error, never a use of freed memory.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <luabind/luabind.hpp>

#include <memory>
#include <string>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/InstanceOperators.h"

namespace {

// Bound to Lua in SetUp with four methods; Value starts at 7, which the same-address test reads
// back to tell a fresh object from the old one.
class Node {
 public:
  // The virtual destructor makes Node polymorphic, so the Node* that TheLeaf returns can reach Lua
  // as a Leaf and Twice can be called on it.
  virtual ~Node() = default;
  const Tamberin::CLifeline& GetLifeline() const { return life_; }
  int Value() const { return value_; }
  void SetValue(int value) { value_ = value; }
  // Self and Ref hand the object back to Lua as a pointer and as a reference, two more paths that
  // the deleted-object test checks.
  Node* Self() { return this; }
  Node& Ref() { return *this; }

 private:
  Tamberin::CLifeline life_;
  int value_ = 7;
};

class Leaf : public Node {
 public:
  int Twice() const { return 2 * Value(); }
};

// The only object scripts reach: SetUp makes it, tests reset it while Lua still refers to it, and
// TearDown drops whatever is left.
std::unique_ptr<Leaf> g_leaf;
Node* TheLeaf() { return g_leaf.get(); }
// The null pointer reaches Lua as nil, which is what the chunk's `Nothing() == nil` check relies
// on.
Node* Nothing() { return nullptr; }
// Takes a reference, so a Lua object goes back into C++ as an argument; a deleted one must fail
// here too.
int ValueOf(const Node& node) { return node.Value(); }

class CheckedHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    luaL_openlibs(L);
    luabind::open(L);
    // Installed after luabind::open; the deleted-object test expects tostring, print, == and ~= to
    // raise the same error as a method call.
    Tamberin::GuardInstanceOperators(L);
    luabind::module(L)[luabind::class_<Node>("Node")
                           .def("Value", &Node::Value)
                           .def("SetValue", &Node::SetValue)
                           .def("Self", &Node::Self)
                           .def("Ref", &Node::Ref),
                       luabind::class_<Leaf, Node>("Leaf").def("Twice", &Leaf::Twice),
                       luabind::def("TheLeaf", &TheLeaf), luabind::def("Nothing", &Nothing),
                       luabind::def("ValueOf", &ValueOf)];
    g_leaf = std::make_unique<Leaf>();
  }
  void TearDown() override {
    // The state closes first, so every Lua reference is collected while the object, if it still
    // exists, is alive.
    lua_close(L);
    g_leaf.reset();
  }

  // Runs a chunk in protected mode; the error message, or empty.
  std::string Run(const char* chunk) {
    // The top is saved and restored so that neither an error message nor a chunk's leftovers pile
    // up; one test checks the stack ends empty.
    const int top = lua_gettop(L);
    std::string error;
    // The message is copied into the std::string before lua_settop pops it.
    if (luaL_dostring(L, chunk) != 0) error = lua_tostring(L, -1);
    lua_settop(L, top);
    return error;
  }
  double Number(const char* name) {
    lua_getglobal(L, name);
    // A global that is unset or not a number reads as 0.
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
  }

  // Initialised when the fixture is built, before SetUp, so each test gets a state of its own.
  lua_State* L = luaL_newstate();
};

TEST_F(CheckedHandleTest, LiveObjectsWorkThroughEveryPathIntoLua) {
  // SetValue(21) goes through the Leaf object, so Twice gives 42, and both Self and Ref read 21.
  EXPECT_EQ("", Run("leaf = TheLeaf() leaf:SetValue(21) a = leaf:Twice() b = leaf:Self():Value() "
                    "c = ValueOf(leaf:Ref()) d = (Nothing() == nil) and 1 or 0 "
                    "e = (leaf == leaf:Self()) and 1 or 0 f = tostring(leaf):find('object: 0x', 1, true) and 1 or 0"));
  EXPECT_EQ(42, Number("a")) << "the most derived class is reached through a base pointer";
  EXPECT_EQ(21, Number("b"));
  EXPECT_EQ(21, Number("c"));
  EXPECT_EQ(1, Number("d"));
  EXPECT_EQ(1, Number("e")) << "two references to one object are equal";
  EXPECT_EQ(1, Number("f")) << "an object prints as its class and address";
  EXPECT_EQ(21, g_leaf->Value());
}

TEST_F(CheckedHandleTest, EveryReferenceToADeletedObjectRaisesALuaError) {
  ASSERT_EQ("", Run("leaf = TheLeaf() self = leaf:Self() ref = leaf:Ref()"));
  // Deletes the object while leaf, self and ref still refer to it from Lua.
  g_leaf.reset();
  // Printing and comparing read the object too, through luabind's own operators.
  for (const char* call : {"leaf:Value()", "leaf:Twice()", "leaf:SetValue(1)", "self:Value()", "ref:Value()",
                           "ValueOf(leaf)", "tostring(leaf)", "print(ref)", "x = leaf == self", "x = self ~= leaf"}) {
    const std::string error = Run(call);
    EXPECT_NE(std::string::npos, error.find("object was deleted")) << call << ": " << error;
  }
  EXPECT_EQ("", Run("x = 1 + 1")) << "the state stays usable";
  // Run restores the stack top after each failing call, so nothing is left behind.
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(CheckedHandleTest, AnotherObjectAtTheSameAddressIsNotReachedThroughTheOldReference) {
  ASSERT_EQ("", Run("leaf = TheLeaf()"));
  g_leaf.reset();
  // Even if the new Leaf occupies the freed block, the old reference must still fail.
  g_leaf = std::make_unique<Leaf>();  // the allocator may well hand out the same block
  EXPECT_NE("", Run("leaf:Value()"));
  // A handle taken from the new object works and reads the default 7.
  EXPECT_EQ("", Run("fresh = TheLeaf():Value()"));
  EXPECT_EQ(7, Number("fresh"));
}

}  // namespace
