// The work waiting for the next entry into Lua: the classes' binding functions (handed over in
// order by the program, which links every layer, before its first entry into Lua) and deferred
// calls. Every entry of the script host flushes it before touching the Lua state.
#pragma once

#include <functional>
#include <vector>

namespace Tamberin {

class CLuaBinderQueue {
 public:
  using Callable = std::function<void()>;

  // The process-wide queue, made empty on first use.
  static CLuaBinderQueue& Instance();

  CLuaBinderQueue() = default;
  CLuaBinderQueue(const CLuaBinderQueue&) = delete;
  CLuaBinderQueue& operator=(const CLuaBinderQueue&) = delete;

  void Post(Callable callable);
  // Posts a class binding function and keeps it for Restart.
  void PostBinder(Callable binder);
  // For a new Lua state: drops what waits (it was for the state that went) and posts every binder
  // again.
  void Restart();
  // Runs what is queued, in order. The queue is emptied before the first callable runs, so a
  // callable that enters the script host (and so flushes again) runs nothing early or twice;
  // what it posts waits for the next flush.
  void Flush();
  bool IsEmpty() const { return callables_.empty(); }

 private:
  std::vector<Callable> callables_;
  std::vector<Callable> binders_;
};

// Posts a binding function to the process-wide queue, kept for a new state; always true. The program hands its ordered
// list of them over through this, one by one.
bool RegisterLuaBinder(CLuaBinderQueue::Callable binder);

}  // namespace Tamberin
