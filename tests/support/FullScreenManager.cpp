/*
 * Serves full-screen requests on a thread, started only when this client became the window
 * manager.
 */
#include "FullScreenManager.h"

namespace testsupport {

FullScreenManager::FullScreenManager() {
  running_ = desktop_.Connected() && desktop_.ManageWindows();
  if (running_) desktop_.OfferFullScreen();
  if (running_) serving_ = std::async(std::launch::async, [this] { desktop_.GrantFullScreen(done_); });
}

FullScreenManager::~FullScreenManager() {
  done_ = true;
  if (serving_.valid()) serving_.wait();
}

}  // namespace testsupport
