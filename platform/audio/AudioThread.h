// The one thread that keeps streams fed: it runs a refill pass every few milliseconds, so music
// never depends on the frame rate or on a main loop that is blocked.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class AudioThread {
 public:
  explicit AudioThread(std::function<void()> pass);
  ~AudioThread();
  AudioThread(const AudioThread&) = delete;
  AudioThread& operator=(const AudioThread&) = delete;

  // Asks for one more pass now and waits until it has run.
  void WaitForPass();

 private:
  void Run();

  std::function<void()> pass_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  uint64_t requested_ = 0;
  uint64_t completed_ = 0;
  bool quit_ = false;
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace platform
