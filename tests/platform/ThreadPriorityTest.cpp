// The idle priority on the real scheduler: it applies to the calling thread alone.
#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

#include "SchedulingPolicy.h"

namespace {

TEST(ThreadPriority, IdleAppliesToTheCallingThreadOnly) {
  const int before = testsupport::SchedulingPolicy();
  int lowered = -1;
  bool accepted = false;
  std::thread worker([&] {
    accepted = platform::LowerCurrentThreadToIdle();
    lowered = testsupport::SchedulingPolicy();
  });
  worker.join();
  EXPECT_TRUE(accepted);
  EXPECT_EQ(SCHED_IDLE, lowered);
  EXPECT_EQ(before, testsupport::SchedulingPolicy());
}

}  // namespace
