/*
 * Builds tasks whose constructors only warn about bad text keys, and moves a found object from the
 * set still to find into the in-flight set.
 */
#include "src/Level/CTask.h"

#include "Tamberin/Core/Script/CConsole.h"
#include "Tamberin/Core/Text/CStringTable.h"

namespace Tamberin {

CTask::CTask(const std::string& name) : singular_(name) { CheckTextKey(singular_); }

CTask::CTask(const std::string& singularKey, const std::string& pluralKey)
    : singular_(singularKey), plural_(pluralKey) {
  CheckTextKey(singular_);
  CheckTextKey(plural_);
}

void CTask::OnObjectFound(const std::string& name) {
  // Sets ignore duplicates: finding a name twice leaves one in-flight entry.
  objects_.erase(name);
  inFlight_.insert(name);
}

void CTask::CheckTextKey(const std::string& key) {
  // An empty key is accepted silently.
  if (key.empty()) return;
  const CStringTable& table = CStringTable::Instance();
  if (table.HasString(key)) {
    if (!table.GetString(key).empty()) return;
    ConsoleLog("WARNING: String \"" + key + "\" has empty localization");
  } else {
    ConsoleLog("ERROR: String \"" + key + "\" was not found in localization");
  }
  ShowConsole();
}

}  // namespace Tamberin
