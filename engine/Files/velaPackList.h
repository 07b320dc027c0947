// The attached zip packs, newest first. A pack is opened by its real path; the upper-cased path
// only names it for attaching and detaching. Each lookup opens the archives anew and walks their
// directories, so packs may change on disk between fetches.
#pragma once

#include <string>
#include <vector>

#include "platform/HeapBlock.h"

class velaPackList {
 public:
  enum class Lookup { NotFound, Loaded, Failed };

  bool Contains(const std::string& key) const;
  void Add(const std::string& path, const std::string& key, const std::string& password);
  // Removes the newest pack of that name.
  void Remove(const std::string& key);
  void Clear() { packs_.clear(); }
  bool Empty() const { return packs_.empty(); }

  // The member whose upper-cased name equals upperName, from the newest pack that has one. A
  // member that is found but cannot be read fails the lookup (reason in *error); older packs
  // are not tried.
  Lookup Load(const std::string& upperName, platform::HeapBlock* content, std::string* error) const;

 private:
  struct Pack {
    std::string path;
    std::string key;
    std::string password;
  };
  std::vector<Pack> packs_;  // newest first
};
