// Core/Text/: the localised string table. Depends on the engine's string tables.
//
// The localised texts the player reads, looked up by key. A few keys have built-in texts so the
// display-mode warnings read well even when the language file lacks them.
#pragma once

#include <memory>
#include <string>

class velaStringTable;

namespace Tamberin {

class CStringTable {
 public:
  // The process's table, which the game loads at its start; tests make their own.
  static CStringTable& Instance();
  CStringTable() = default;

  // Replaces the held table by the file's (an unreadable file gives an empty one) plus the
  // built-in keys the file lacks.
  void Load(const std::string& path);
  // "$ NO STRING $" followed by the key when the key is missing; without a table the prefix alone.
  std::string GetString(const std::string& key) const;
  bool HasString(const std::string& key) const;

 private:
  std::shared_ptr<velaStringTable> table_;
};

}  // namespace Tamberin
