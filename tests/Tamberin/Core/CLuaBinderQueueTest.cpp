#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tamberin/Core/Script/CLuaBinderQueue.h"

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

// A new Lua state gets every binder again, and none of what waited for the state that went.
TEST(CLuaBinderQueue, RestartPostsTheBindersAgainAndDropsTheRest) {
  CLuaBinderQueue queue;
  std::vector<std::string> ran;
  queue.PostBinder([&] { ran.push_back("bind"); });
  queue.Post([&] { ran.push_back("call"); });
  queue.Flush();
  queue.Post([&] { ran.push_back("late call"); });
  queue.Restart();
  queue.Flush();
  EXPECT_EQ((std::vector<std::string>{"bind", "call", "bind"}), ran);
}

}  // namespace
