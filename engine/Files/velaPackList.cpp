/*
 * Packs sit in a vector with the newest at the front. Add inserts at the front, Remove finds the
 * first match by key, and Load tries the packs in that same order.
 */
#include "engine/Files/velaPackList.h"

#include <algorithm>

#include "engine/Files/velaPaths.h"
#include "platform/ZipArchive.h"

bool velaPackList::Contains(const std::string& key) const {
  return std::any_of(packs_.begin(), packs_.end(), [&](const Pack& pack) { return pack.key == key; });
}

void velaPackList::Add(const std::string& path, const std::string& key, const std::string& password) {
  // Add does not check for duplicates; the loader calls Contains first.
  packs_.insert(packs_.begin(), Pack{path, key, password});
}

void velaPackList::Remove(const std::string& key) {
  const auto pack = std::find_if(packs_.begin(), packs_.end(), [&](const Pack& p) { return p.key == key; });
  if (pack != packs_.end()) packs_.erase(pack);
}

velaPackList::Lookup velaPackList::Load(const std::string& upperName, platform::HeapBlock* content,
                                        std::string* error) const {
  for (const Pack& pack : packs_) {
    platform::ZipArchive archive;
    if (!archive.Open(pack.path)) continue;  // a pack gone missing is skipped
    // Every member name is upper-cased before comparing, so matching ignores ASCII case.
    for (bool more = archive.GoToFirst(); more; more = archive.GoToNext()) {
      const std::string member = archive.CurrentName();
      if (velaUpperCase(member) != upperName) continue;
      // The first matching member decides the result; later members of the same name are not
      // tried.
      if (archive.ReadCurrent(pack.password, content, error)) return Lookup::Loaded;
      *error = pack.path + ", member " + member + ": " + *error;
      return Lookup::Failed;
    }
  }
  return Lookup::NotFound;
}
