// Processes as the system lists them in /proc, for tests of which process outlives which.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

std::vector<pid_t> ChildrenOf(pid_t parent);
// The program name the system shows for the process; empty once it is gone.
std::string ProcessName(pid_t pid);
// What the process's descriptors stand for, as the system names them (the path of a file or
// folder); empty once it is gone.
std::vector<std::string> OpenFilesOf(pid_t pid);
// Gone, or a zombie: it runs no more and holds nothing open.
bool HasEnded(pid_t pid);
// A kill signal is on its way to the process.
bool IsBeingKilled(pid_t pid);

// Other processes end in their own time, later still on a busy machine: checks often until done
// holds. False when it still does not after a limit that only keeps a lost event from hanging
// the test.
bool WaitUntil(const std::function<bool()>& done);

}  // namespace testsupport
