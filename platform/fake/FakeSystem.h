// Scripted machine facts; records what it was asked to open.
#pragma once

#include <string>
#include <vector>

#include "platform/System.h"

namespace platform {

class FakeSystem final : public System {
 public:
  OsVersion Version() override { return version; }
  void Memory(uint64_t* totalBytes, uint64_t* freeBytes) override {
    *totalBytes = memoryTotal;
    *freeBytes = memoryFree;
  }
  int PowerStatus() override {
    // Counts every read, so a test can tell how often the status was polled.
    ++powerReads;
    return power;
  }
  bool ShellOpen(const char* target) override {
    // Records each request in order, a null target as an empty string, and answers with the
    // scripted result.
    opened.emplace_back(target ? target : "");
    return shellResult;
  }
  std::string ExecutableFolder() override { return executableFolder; }

  OsVersion version{6, 1, 7601};
  // Defaults: 4 GiB total, of which 1 GiB free.
  uint64_t memoryTotal = uint64_t(4) << 30;
  uint64_t memoryFree = uint64_t(1) << 30;
  int power = -1;
  int powerReads = 0;
  bool shellResult = true;
  std::vector<std::string> opened;
  std::string executableFolder = "./";
};

}  // namespace platform
