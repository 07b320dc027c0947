/*
 * Queues deferred Lua work process-wide, and also keeps each binder so that Restart can post them
 * all again for a new state.
 */
#include "Tamberin/Core/Script/CLuaBinderQueue.h"

#include <utility>

namespace Tamberin {

CLuaBinderQueue& CLuaBinderQueue::Instance() {
  static CLuaBinderQueue queue;
  return queue;
}

void CLuaBinderQueue::Post(Callable callable) { callables_.push_back(std::move(callable)); }

void CLuaBinderQueue::PostBinder(Callable binder) {
  binders_.push_back(binder);
  Post(std::move(binder));
}

void CLuaBinderQueue::Restart() { callables_ = binders_; }

void CLuaBinderQueue::Flush() {
  if (callables_.empty()) return;
  std::vector<Callable> running;
  // Swapping first empties the queue, so a callable that flushes again, or posts more work, never
  // reruns this batch.
  running.swap(callables_);
  for (Callable& callable : running) callable();
}

bool RegisterLuaBinder(CLuaBinderQueue::Callable binder) {
  CLuaBinderQueue::Instance().PostBinder(std::move(binder));
  return true;
}

}  // namespace Tamberin
