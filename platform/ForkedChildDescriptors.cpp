#include "platform/ForkedChildDescriptors.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// Held across fork, so the child finds the list whole and the lock free for the forking thread
// to let go. Never destroyed: a holder may go at exit after static objects have.
struct Registry {
  std::mutex mutex;
  std::vector<int> fds;
};

Registry& TheRegistry() {
  static Registry* registry = [] {
    auto* made = new Registry;
    pthread_atfork([] { TheRegistry().mutex.lock(); }, [] { TheRegistry().mutex.unlock(); },
                   [] {
                     Registry& child = TheRegistry();
                     for (const int fd : child.fds) close(fd);
                     child.fds.clear();
                     child.mutex.unlock();
                   });
    return made;
  }();
  return *registry;
}

}  // namespace

void CloseInForkedChildren(int fd) {
  Registry& registry = TheRegistry();
  const std::lock_guard<std::mutex> lock(registry.mutex);
  registry.fds.push_back(fd);
}

void StopClosingInForkedChildren(int fd) {
  Registry& registry = TheRegistry();
  const std::lock_guard<std::mutex> lock(registry.mutex);
  registry.fds.erase(std::remove(registry.fds.begin(), registry.fds.end(), fd), registry.fds.end());
}

}  // namespace platform
