/*
 * Answers system questions for Linux: the kernel release from uname, memory from sysinfo, battery
 * state from SDL, and the program's folder from /proc/self/exe. ShellOpen starts the configured
 * opener with the target as its single argument, then reaps it on a detached thread.
 */
#include "platform/LinuxSystem.h"

#include <spawn.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

extern char** environ;

namespace platform {

LinuxSystem::LinuxSystem(std::string opener) : opener_(std::move(opener)) {}

OsVersion LinuxSystem::Version() {
  OsVersion version;
  utsname name{};
  // Reads up to three numbers from a release such as "6.5.0-14" (6, 5, 0); any field the scan does
  // not reach keeps its initial value, as do all three when uname fails.
  if (uname(&name) == 0) std::sscanf(name.release, "%ld.%ld.%ld", &version.major, &version.minor, &version.build);
  return version;
}

void LinuxSystem::Memory(uint64_t* totalBytes, uint64_t* freeBytes) {
  struct sysinfo info{};
  if (sysinfo(&info) != 0) {
    *totalBytes = *freeBytes = 0;
    return;
  }
  *totalBytes = uint64_t(info.totalram) * info.mem_unit;
  *freeBytes = uint64_t(info.freeram + info.bufferram) * info.mem_unit;
}

int PowerStatusFromSdl(SDL_PowerState state, int percent) {
  switch (state) {
    case SDL_POWERSTATE_NO_BATTERY:
    case SDL_POWERSTATE_CHARGING:
    case SDL_POWERSTATE_CHARGED:
      return -1;
    case SDL_POWERSTATE_ON_BATTERY:
      // A percentage outside 0..100, such as SDL's -1 for unknown, becomes 255.
      return percent >= 0 && percent <= 100 ? percent : 255;
    default:
      return -2;
  }
}

int LinuxSystem::PowerStatus() {
  int percent = -1;
  const SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
  return PowerStatusFromSdl(state, percent);
}

bool LinuxSystem::ShellOpen(const char* target) {
  // An empty target opens nothing, and a leading '-' would be read as an option of the opener.
  if (!target || !*target || *target == '-') return false;
  std::string program = opener_;
  std::string argument = target;
  // argv needs writable strings, hence the copies.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The opener is looked up on PATH, and no shell parses the target.
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // Reap the opener without blocking the frame loop.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

bool ExecutablePath(std::string* path, int* error) {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
  // readlink adds no terminator, and a result that fills the buffer may be cut short, so it is
  // refused with ENAMETOOLONG.
  if (length <= 0 || size_t(length) >= sizeof(buffer)) {
    *error = length < 0 ? errno : ENAMETOOLONG;
    return false;
  }
  path->assign(buffer, size_t(length));
  return true;
}

std::string LinuxSystem::ExecutableFolder() {
  std::string path;
  int error = 0;
  if (!ExecutablePath(&path, &error)) return "./";
  // Keeps the trailing '/': "/opt/game/run" gives "/opt/game/".
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace platform
