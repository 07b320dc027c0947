#include "platform/audio/AudioThread.h"

#include <chrono>

namespace platform {

namespace {

// Far shorter than one stream buffer lasts, so a pass that comes late still finds sound queued.
constexpr std::chrono::milliseconds kPeriod(10);

}  // namespace

AudioThread::AudioThread(std::function<void()> pass) : pass_(std::move(pass)), thread_([this] { Run(); }) {}

AudioThread::~AudioThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void AudioThread::WaitForPass() {
  std::unique_lock<std::mutex> lock(mutex_);
  const uint64_t ticket = ++requested_;
  wake_.notify_one();
  done_.wait(lock, [&] { return completed_ >= ticket; });
}

void AudioThread::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    wake_.wait_for(lock, kPeriod, [&] { return quit_ || requested_ > completed_; });
    if (quit_) break;
    const uint64_t answered = requested_;
    lock.unlock();
    pass_();
    lock.lock();
    completed_ = answered;
    done_.notify_all();
  }
}

}  // namespace platform
