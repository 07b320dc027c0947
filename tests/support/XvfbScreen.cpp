#include "XvfbScreen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace testsupport {

namespace {

// Long enough for a loaded machine; the server is usually ready in a fraction of it.
constexpr int kStartTimeoutMs = 20000;

// The display number the server writes once it accepts connections, or empty.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, kStartTimeoutMs) != 1) return "";
    char c = 0;
    if (read(fd, &c, 1) != 1) return "";
    if (c == '\n') return number;
    number += c;
  }
}

}  // namespace

XvfbScreen::XvfbScreen(int width, int height) {
  int ready[2];
  if (pipe(ready) != 0) return;
  const std::string writeEnd = std::to_string(ready[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t test = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The child: only what is safe between fork and exec. A test that dies takes its server along.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != test) _exit(1);
    close(ready[0]);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", writeEnd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  if (quiet >= 0) close(quiet);
  close(ready[1]);
  if (pid_ > 0) {
    const std::string number = ReadDisplayNumber(ready[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  close(ready[0]);
}

XvfbScreen::~XvfbScreen() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace testsupport
