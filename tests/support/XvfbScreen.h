// An X server of its own for one test, with a screen of a chosen size: the desktop size a window
// is measured against is then the test's, whatever display the tests run under. The server is a
// child process, ended with this object.
#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

class XvfbScreen {
 public:
  XvfbScreen(int width, int height);
  ~XvfbScreen();
  XvfbScreen(const XvfbScreen&) = delete;
  XvfbScreen& operator=(const XvfbScreen&) = delete;

  // ":N", or empty when the server did not start.
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace testsupport
