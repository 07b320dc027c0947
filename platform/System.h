// Facts about the machine and the few desktop services the engine asks for.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct OsVersion {
  long major = 0;
  long minor = 0;
  long build = 0;
};

class System {
 public:
  virtual ~System() = default;

  virtual OsVersion Version() = 0;
  virtual void Memory(uint64_t* totalBytes, uint64_t* freeBytes) = 0;
  // -1 on mains, -2 no battery or unknown, else the battery percent (255 when unknown).
  virtual int PowerStatus() = 0;
  // Opens a document or address with the desktop's default program; false when that could not
  // be started.
  virtual bool ShellOpen(const char* target) = 0;
  // The folder of the running program, with a trailing '/'.
  virtual std::string ExecutableFolder() = 0;
};

}  // namespace platform
