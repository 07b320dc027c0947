// The main of the test programs that run scripts: every layer's classes are bound, in the game's
// order, before the first test enters Lua; the process's script host is closed before the program
// ends, as the game closes it, not left to static destruction.
#include <gtest/gtest.h>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "src/Bindings/LuaBinderOrder.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  Tamberin::QueueLuaBinders();
  const int result = RUN_ALL_TESTS();
  Tamberin::CScriptManager::CloseInstance();
  return result;
}
