// The script toolchain: a derived class bound through luabind into Lua 5.1, called from Lua, and
// a Lua error surfacing as luabind::error with its message.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

#include <string>

namespace {

class Shape {
 public:
  virtual ~Shape() = default;
  virtual int Corners() const { return 0; }
  std::string Name() const { return "shape"; }
};

class Square : public Shape {
 public:
  explicit Square(int side) : side_(side) {}
  int Corners() const override { return 4; }
  int Area() const { return side_ * side_; }

 private:
  int side_;
};

// Owns one Lua state with the standard libraries and luabind opened, which must happen before any
// class is bound, and closes it on destruction.
class LuaState {
 public:
  LuaState() : L(luaL_newstate()) {
    luaL_openlibs(L);
    luabind::open(L);
  }
  ~LuaState() { lua_close(L); }
  lua_State* const L;
};

TEST(LuabindToolchain, DerivedClassIsCallableFromLuaThroughItsBase) {
  LuaState lua;
  luabind::module(lua.L)[
      luabind::class_<Shape>("Shape").def("Corners", &Shape::Corners).def("Name", &Shape::Name),
      luabind::class_<Square, Shape>("Square").def(luabind::constructor<int>()).def("Area", &Square::Area)];

  // Square(3) gives 9 × 100 + 4 corners = 904, and Name comes from the Shape base.
  ASSERT_EQ(0, luaL_dostring(lua.L, "s = Square(3) result = s:Area() * 100 + s:Corners() name = s:Name()"));
  {
    // The block ends the globals object's life before LuaState closes the state.
    luabind::object globals = luabind::globals(lua.L);
    EXPECT_EQ(904, luabind::object_cast<int>(globals["result"]));
    EXPECT_EQ("shape", luabind::object_cast<std::string>(globals["name"]));
  }
}

TEST(LuabindToolchain, LuaErrorArrivesAsLuabindErrorWithItsMessage) {
  LuaState lua;
  ASSERT_EQ(0, luaL_dostring(lua.L, "function Fail(x) error('broken ' .. x) end"));
  const int top = lua_gettop(lua.L);
  bool caught = false;
  try {
    // call_function throws luabind::error on a Lua error and leaves the message on top of the
    // stack.
    luabind::call_function<void>(lua.L, "Fail", "script");
  } catch (const luabind::error& e) {
    caught = true;
    const std::string message = lua_tostring(e.state(), -1);
    EXPECT_NE(std::string::npos, message.find("broken script")) << message;
    // Popping the message restores the stack height that the final check compares.
    lua_pop(e.state(), 1);
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(top, lua_gettop(lua.L));
}

}  // namespace
