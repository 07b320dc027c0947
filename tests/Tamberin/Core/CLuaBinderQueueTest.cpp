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

}  // namespace
