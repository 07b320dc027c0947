// Key/value texts read from a "[VELASTRINGTABLE]" file: key = "value" lines, ';' comments,
// backslash escapes, values that run over several lines joined by one blank.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class VELA;

class velaStringTable {
 public:
  // A missing or malformed file leaves the table empty, or holding what was read before the fault.
  explicit velaStringTable(const char* fileName);
  velaStringTable(const velaStringTable&) = delete;
  velaStringTable& operator=(const velaStringTable&) = delete;

  // The newest entry of that key (exact, case-sensitive), or null.
  const char* Find(const char* key) const;
  // Hides any older entry of the same key.
  void AddEntry(const char* key, const char* value);

 private:
  struct Entry {
    std::string key;
    std::string value;
  };

  // Format faults go to the engine's log.
  void Parse(VELA* vela, const char* text, size_t size, const char* fileName);

  std::vector<Entry> entries_;  // oldest first
};
