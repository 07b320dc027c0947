/*
 * Reads the Linux /proc tree to answer questions about other processes: which ones are the
 * children of a given pid, their names and open descriptors, and whether they have ended or have a
 * kill signal pending. Each query reads its files fresh, so a process that disappears between two
 * reads simply looks gone. WaitUntil polls any such predicate until it holds or a fixed limit
 * passes.
 */
#include "ProcessTable.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

// How long WaitUntil keeps polling before it reports failure.
constexpr auto kGiveUpAfter = std::chrono::seconds(60);

// A file that cannot be opened, such as one of a process that has ended, reads as an empty string.
std::string Read(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The state letter and the parent from /proc/<pid>/stat; false once the process is gone. The
// program name before them may hold spaces and parentheses: the fields start after its last ')'.
bool ReadStat(pid_t pid, char* state, pid_t* parent) {
  const std::string stat = Read("/proc/" + std::to_string(pid) + "/stat");
  // An empty read, from a process that is gone, has no ')' and so returns false here.
  const size_t end = stat.rfind(')');
  if (end == std::string::npos) return false;
  // For example "1234 (a (b) c) S 1 ..." leaves " S 1 ...", which gives the state 'S' and the
  // parent 1.
  std::istringstream fields(stat.substr(end + 1));
  long ppid = 0;
  if (!(fields >> *state >> ppid)) return false;
  *parent = pid_t(ppid);
  return true;
}

// The names in a folder of /proc, which may go while it is read.
std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overloads end the loop instead of throwing when the folder vanishes; the names
  // gathered so far are kept, and a folder that is missing gives none.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  return names;
}

}  // namespace

// Scans every pid in /proc and compares its parent; a process that ends between the listing and
// its stat read fails ReadStat and is skipped.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const std::string& name : EntriesOf("/proc")) {
    // Skips non-process entries such as "self" or "sys".
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = pid_t(std::atol(name.c_str()));
    char state = 0;
    pid_t ppid = 0;
    if (ReadStat(pid, &state, &ppid) && ppid == parent) children.push_back(pid);
  }
  return children;
}

std::string ProcessName(pid_t pid) {
  // The comm file ends with a newline, which is dropped.
  std::string name = Read("/proc/" + std::to_string(pid) + "/comm");
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

std::vector<std::string> OpenFilesOf(pid_t pid) {
  std::vector<std::string> files;
  const std::string folder = "/proc/" + std::to_string(pid) + "/fd/";
  for (const std::string& name : EntriesOf(folder)) {
    std::error_code ignored;
    // Each fd entry is a symlink; a descriptor closed since the listing yields an empty path and
    // is left out.
    const std::filesystem::path target = std::filesystem::read_symlink(folder + name, ignored);
    if (!target.empty()) files.push_back(target.string());
  }
  return files;
}

bool HasEnded(pid_t pid) {
  char state = 0;
  pid_t parent = 0;
  // A stat that can no longer be read counts as ended, as do the zombie 'Z' and dead 'X' states.
  return !ReadStat(pid, &state, &parent) || state == 'Z' || state == 'X';
}

bool IsBeingKilled(pid_t pid) {
  std::istringstream status(Read("/proc/" + std::to_string(pid) + "/status"));
  // Signal n is bit n-1 of the pending masks, so SIGKILL (9) is bit 8, 0x100.
  const unsigned long long kill = 1ull << (SIGKILL - 1);
  for (std::string line; std::getline(status, line);) {
    // Pending for one thread, or for the whole process.
    if (line.rfind("SigPnd:", 0) != 0 && line.rfind("ShdPnd:", 0) != 0) continue;
    // The 7 skips the "SigPnd:" or "ShdPnd:" prefix; strtoull skips the tab and parses the hex
    // mask.
    if (std::strtoull(line.c_str() + 7, nullptr, 16) & kill) return true;
  }
  return false;
}

// Checks first, so a predicate that already holds returns true at once; otherwise it sleeps 2 ms
// between checks.
bool WaitUntil(const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + kGiveUpAfter;
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    usleep(2000);
  }
  return true;
}

}  // namespace testsupport
