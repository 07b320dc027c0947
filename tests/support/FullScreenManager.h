// A stand-in window manager that makes windows full screen when they ask, on a connection and a
// thread of its own, from construction until destruction. Connects to $DISPLAY.
#pragma once

#include <atomic>
#include <future>

#include "X11Desktop.h"

namespace testsupport {

class FullScreenManager {
 public:
  FullScreenManager();
  ~FullScreenManager();
  FullScreenManager(const FullScreenManager&) = delete;
  FullScreenManager& operator=(const FullScreenManager&) = delete;

  // False when it could not connect or another client manages the windows already.
  bool Running() const { return running_; }

 private:
  X11Desktop desktop_;
  std::atomic<bool> done_{false};
  bool running_ = false;
  std::future<void> serving_;
};

}  // namespace testsupport
