// The main of the test programs that run scripts: every layer's classes are bound, in the game's
// order, before the first test enters Lua.
#include <gtest/gtest.h>

#include "src/Bindings/LuaBinderOrder.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  Tamberin::QueueLuaBinders();
  return RUN_ALL_TESTS();
}
