// The idle priority on the real scheduler: it applies to the calling thread alone.
#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <thread>

namespace {

int Policy() {
  int policy = -1;
  sched_param param{};
  pthread_getschedparam(pthread_self(), &policy, &param);
  return policy;
}

TEST(ThreadPriority, IdleAppliesToTheCallingThreadOnly) {
  const int before = Policy();
  int lowered = -1;
  bool accepted = false;
  std::thread worker([&] {
    accepted = platform::LowerCurrentThreadToIdle();
    lowered = Policy();
  });
  worker.join();
  EXPECT_TRUE(accepted);
  EXPECT_EQ(SCHED_IDLE, lowered);
  EXPECT_EQ(before, Policy());
}

}  // namespace
