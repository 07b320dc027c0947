// Work a Timer runs: it waits out its delay, then ticks each frame until its duration is used up,
// and then either leaves its timer or, when repeating, waits its interval and runs again.
#pragma once

#include <functional>

namespace Tamberin {

class IAction {
 public:
  // A duration that never runs out.
  static constexpr float kUnlimited = -8.0f;

  IAction(float delay, bool repeat, float interval, float duration)
      : delay_(delay), repeat_(repeat), countdown_(interval), interval_(interval), duration_(duration) {}
  virtual ~IAction() = default;
  IAction(const IAction&) = delete;
  IAction& operator=(const IAction&) = delete;

  virtual void Update(float dt);

 protected:
  // The base rule the subclasses run before their own work: true while the duration lasts.
  virtual bool Tick(float dt);
  virtual void Reset() { countdown_ = interval_; }

 private:
  friend class Timer;

  // Runs the removal callback at most once: it is emptied before it runs.
  void Remove();

  std::function<void()> removal_;
  float delay_;
  bool repeat_;
  float countdown_;
  float interval_;
  float duration_;
};

}  // namespace Tamberin
