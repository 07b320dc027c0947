/*
 * Checks the binder table from LuaBinderOrder: its kLuaBinderCount names are all distinct, and
 * five binders sit at fixed indices, 0, 22 and 42 to 44.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "src/Bindings/LuaBinderOrder.h"

namespace {

TEST(LuaBinderOrder, NamesEveryBindingFunctionOnceWithTheClashingPairsInOrder) {
  const Tamberin::SLuaBinder* order = Tamberin::LuaBinderOrder();
  std::set<std::string> names;
  for (size_t i = 0; i < Tamberin::kLuaBinderCount; ++i) names.insert(order[i].name);
  // A set drops duplicates, so any repeated name makes its size fall short of the count.
  EXPECT_EQ(Tamberin::kLuaBinderCount, names.size());
  // The later of two declarations of a global name wins.
  EXPECT_EQ(std::string("BindTimer"), order[0].name);
  EXPECT_EQ(std::string("BindConsole"), order[22].name);
  EXPECT_EQ(std::string("BindRectAndVector"), order[42].name);
  EXPECT_EQ(std::string("BindVectorString"), order[43].name);
  EXPECT_EQ(std::string("BindCGameManager"), order[44].name);
}

}  // namespace
