/*
 * Serves one process-wide string table: Load reads it from a file and adds four built-in entries
 * it lacks, and lookups fall back to a placeholder text.
 */
#include "Tamberin/Core/Text/CStringTable.h"

#include "Tamberin/Core/Text/GlobalTexts.h"
#include "engine/Resources/velaStringTable.h"

namespace Tamberin {

CStringTable& CStringTable::Instance() {
  static CStringTable instance;
  return instance;
}

void CStringTable::Load(const std::string& path) {
  table_ = std::make_shared<velaStringTable>(path.c_str());
  static const char* const kBuiltIn[][2] = {
      {STR_NO_SOUND_CARD, STR_NO_SOUND_CARD_TEXT},
      {STR_WARNING, STR_WARNING_TEXT},
      {STR_FORCING_FULLSCREEN, STR_FORCING_FULLSCREEN_TEXT},
      {STR_CANNOT_SWITCH_WINDOWED, STR_CANNOT_SWITCH_WINDOWED_TEXT},
  };
  // An entry the file defines wins, so only missing keys get the built-in text.
  for (const auto& entry : kBuiltIn)
    if (!table_->Find(entry[0])) table_->AddEntry(entry[0], entry[1]);
}

std::string CStringTable::GetString(const std::string& key) const {
  if (!table_) return STR_NO_STRING;
  const char* text = table_->Find(key.c_str());
  // A missing key returns the placeholder with the key appended, unlike the unloaded case above,
  // which returns the placeholder alone.
  return text ? std::string(text) : STR_NO_STRING + key;
}

bool CStringTable::HasString(const std::string& key) const { return table_ && table_->Find(key.c_str()); }

}  // namespace Tamberin
