// Seals a folder for the life of the object, so that no new file can be made in it, not even by
// root: the folder is made immutable where the file system allows it (root), else its write
// permission is taken away. The folder is as it was afterwards, ready to be removed.
#pragma once

#include <string>

namespace testsupport {

class FolderSeal {
 public:
  explicit FolderSeal(const std::string& folder);
  ~FolderSeal();
  FolderSeal(const FolderSeal&) = delete;
  FolderSeal& operator=(const FolderSeal&) = delete;

  // False when this machine could not seal the folder: a new file can still be made there.
  bool Holds() const { return holds_; }

 private:
  std::string folder_;
  bool immutable_ = false;
  bool readOnly_ = false;
  bool holds_ = false;
};

}  // namespace testsupport
