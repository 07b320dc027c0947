/*
 * Start keeps the matching entries of one folder listing; Next walks them with an index, skipping
 * the other kind; Close empties both.
 */
#include "engine/Files/velaFileSearch.h"

#include "engine/Files/velaWildcard.h"

void velaFileSearch::Start(const std::string& pathWithWildcard) {
  Close();
  const size_t slash = pathWithWildcard.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : pathWithWildcard.substr(0, slash + 1);
  const std::string wildcard = pathWithWildcard.substr(slash == std::string::npos ? 0 : slash + 1);
  for (platform::FolderEntry& entry : platform::ListFolder(folder))
    if (velaWildcardMatch(wildcard, entry.name)) matches_.push_back(std::move(entry));
}

const char* velaFileSearch::Next(bool folders) {
  while (next_ < matches_.size()) {
    const platform::FolderEntry& entry = matches_[next_++];
    // The returned pointer points into the stored entry.
    if (entry.folder == folders) return entry.name.c_str();
  }
  Close();
  return nullptr;
}

void velaFileSearch::Close() {
  matches_.clear();
  next_ = 0;
}
