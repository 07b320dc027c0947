#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Tamberin/Core/Script/CLuaBinderQueue.h"
#include "Tamberin/Core/Script/LuaBinderOrder.h"

namespace {

using Tamberin::CLuaBinderQueue;

TEST(CLuaBinderQueue, FlushRunsEachCallableOnceInOrderAndPostsDuringItWait) {
  CLuaBinderQueue queue;
  std::vector<std::string> ran;
  queue.Post([&] { ran.push_back("a"); });
  queue.Post([&] {
    ran.push_back("b");
    // A binder entering the host flushes again: the rest must not run early or twice.
    queue.Flush();
    queue.Post([&] { ran.push_back("late"); });
  });
  queue.Post([&] { ran.push_back("c"); });

  queue.Flush();
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), ran);
  EXPECT_FALSE(queue.IsEmpty());
  queue.Flush();
  queue.Flush();
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "late"}), ran);
  EXPECT_TRUE(queue.IsEmpty());
}

TEST(LuaBinderOrder, NamesEveryBindingFunctionOnceWithTheClashingPairsInOrder) {
  const Tamberin::SLuaBinder* order = Tamberin::LuaBinderOrder();
  std::set<std::string> names;
  for (size_t i = 0; i < Tamberin::kLuaBinderCount; ++i) names.insert(order[i].name);
  EXPECT_EQ(Tamberin::kLuaBinderCount, names.size());
  // The later of two declarations of a global name wins.
  EXPECT_EQ(std::string("BindTimer"), order[0].name);
  EXPECT_EQ(std::string("BindConsole"), order[22].name);
  EXPECT_EQ(std::string("BindRectAndVector"), order[42].name);
  EXPECT_EQ(std::string("BindVectorString"), order[43].name);
  EXPECT_EQ(std::string("BindCGameManager"), order[44].name);
}

}  // namespace
