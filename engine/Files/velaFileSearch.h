// One listing of a folder at a time, as the desktop's file search hands it out: a wildcard starts
// it, and each step returns the next matching name of the kind asked for (files or folders). The
// names come sorted, so listings do not depend on the file system's order.
#pragma once

#include <string>
#include <vector>

#include "platform/Paths.h"

class velaFileSearch {
 public:
  // Lists the folder of the path whose last component is the wildcard, closing an earlier search.
  void Start(const std::string& pathWithWildcard);
  // The next match of that kind; null at the end of the matches, which closes the search. The
  // name stays valid until the next call.
  const char* Next(bool folders);
  void Close();

 private:
  std::vector<platform::FolderEntry> matches_;
  size_t next_ = 0;
};
