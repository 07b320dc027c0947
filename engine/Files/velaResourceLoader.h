// engine/Files/: the program's files: paths, packs, file search with wildcards and ini access.
// Depends on platform/ and the engine interface.
//
// Loads whole files for the engine: from the attached packs, newest first, then from the disk.
// One lock makes each fetch, and each change of the pack list, whole, since the texture
// preloader fetches from a second thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "engine/Interface/velaLog.h"
#include "engine/Files/velaPackList.h"

class velaResourceLoader {
 public:
  explicit velaResourceLoader(velaLog& log) : log_(log) {}

  // False, with the reason logged, when a pack of that path is attached already or the file is
  // not a zip archive whose directory reads whole.
  bool Attach(const std::string& path, const char* password);
  void Detach(const std::string& path);
  void DetachAll();
  bool HasPacks();

  // The bytes of the named file in a C-heap buffer, or null with the error reported. Relative
  // names are looked up in the packs first; diskPath is where the name lies on disk.
  void* Fetch(const char* name, const std::string& diskPath, uint32_t* size);

 private:
  void* Fail(const char* name, const std::string& reason);
  bool Refuse(const std::string& path, const std::string& reason);

  velaLog& log_;
  std::mutex fetchLock_;
  velaPackList packs_;
};
