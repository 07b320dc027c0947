/*
 * Loads and saves a player's preferences in the shared state file. Load reads the file and applies
 * the values from each Preferences block under each Data child of the root, in file order. Save
 * reads the existing file first, lets Store write the current values into it, and then writes the
 * whole document back.
 */
#include "Tamberin/Saving/SPreferences.h"

#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Text/GlobalTexts.h"
#include "Tamberin/Saving/ElementValues.h"
#include "Tamberin/Saving/XMLDocument.h"

namespace Tamberin {

namespace {

// Calls visit for each child of the root's "Data" children that is named "Preferences".
template <typename Visit>
void ForEachPreferencesBlock(const XMLDocument& document, Visit visit) {
  for (const auto& data : document.GetRoot()->GetElementList()) {
    if (data->GetName() != PREF_DATA) continue;
    for (const auto& block : data->GetElementList())
      if (block->GetName() == PREF_PREFERENCES) visit(*block);
  }
}

}  // namespace

void SPreferences::Load(const std::string& path) {
  XMLDocument document(PREF_DATA);
  // A file that does not read leaves every field as it was, and nothing is logged.
  if (!document.Load(path)) return;
  ForEachPreferencesBlock(document, [this](const XMLElement& block) {
    for (const auto& element : block.GetElementList()) {
      const std::string& name = element->GetName();
      // Unknown names are skipped; when a name appears more than once, the last one read wins,
      // since each match overwrites the field.
      if (name == PREF_MUSIC_VOLUME) musicVolume = GetElementFloat(*element);
      else if (name == PREF_SOUND_VOLUME) soundVolume = GetElementFloat(*element);
      else if (name == PREF_FULLSCREEN) fullScreen = GetElementBool(*element);
      else if (name == PREF_CUSTOM_CURSOR) customCursor = GetElementBool(*element);
    }
  });
}

bool SPreferences::Save(const std::string& path) const {
  XMLDocument document(PREF_DATA);
  // Reading first keeps the rest of the file's contents; when that read fails, nothing is written,
  // so the file is never replaced by one holding only preferences.
  if (!document.Load(path)) {
    CGameLog::Instance().Warning("The preferences were not saved: " + path + " does not read (error " +
                                 std::to_string(document.GetErrorId()) + ").");
    return false;
  }
  Store(document);
  return document.Save(path);
}

void SPreferences::Store(XMLDocument& document) const {
  const auto fill = [this](XMLElement& element) {
    const std::string& name = element.GetName();
    if (name == PREF_MUSIC_VOLUME) SetElementNumber(element, musicVolume);
    else if (name == PREF_SOUND_VOLUME) SetElementNumber(element, soundVolume);
    else if (name == PREF_FULLSCREEN) SetElementBool(element, fullScreen);
    else if (name == PREF_CUSTOM_CURSOR) SetElementBool(element, customCursor);
  };
  bool found = false;
  // Any block counts as found, even an empty one; only elements already present get new texts, and
  // elements a block lacks are not added.
  ForEachPreferencesBlock(document, [&](XMLElement& block) {
    found = true;
    for (const auto& element : block.GetElementList()) fill(*element);
  });
  if (!found) {
    auto block = std::make_shared<XMLElement>(PREF_PREFERENCES);
    // The new block holds all four preferences in this order, each filled in the same way as an
    // existing element.
    for (const char* name : {PREF_MUSIC_VOLUME, PREF_SOUND_VOLUME, PREF_FULLSCREEN, PREF_CUSTOM_CURSOR}) {
      auto element = std::make_shared<XMLElement>(name);
      fill(*element);
      block->AddElementRef(element);
    }
    // The same block object is shared by every Data child; with no Data child, nothing is added
    // and the file is written back without preferences.
    for (const auto& data : document.GetRoot()->GetElementList())
      if (data->GetName() == PREF_DATA) data->AddElementRef(block);
  }
}

}  // namespace Tamberin
