// System facts from uname, sysinfo and /proc; power from SDL; documents opened with xdg-open run
// directly from an argument vector (never through a shell).
#pragma once

#include <SDL_power.h>

#include "platform/System.h"

namespace platform {

class LinuxSystem final : public System {
 public:
  // The opener program is looked up on PATH; tests substitute a harmless one.
  explicit LinuxSystem(std::string opener = "xdg-open");

  OsVersion Version() override;
  void Memory(uint64_t* totalBytes, uint64_t* freeBytes) override;
  int PowerStatus() override;
  bool ShellOpen(const char* target) override;
  std::string ExecutableFolder() override;

 private:
  std::string opener_;
};

int PowerStatusFromSdl(SDL_PowerState state, int percent);

// The running program's own file from /proc/self/exe; on failure false with errno in *error.
bool ExecutablePath(std::string* path, int* error);

}  // namespace platform
