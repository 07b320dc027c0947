// The calling thread's scheduling policy (SCHED_OTHER, SCHED_IDLE ...), as the system reports it.
#pragma once

#include <pthread.h>
#include <sched.h>

namespace testsupport {

inline int SchedulingPolicy() {
  int policy = -1;
  sched_param param{};
  pthread_getschedparam(pthread_self(), &policy, &param);
  return policy;
}

}  // namespace testsupport
