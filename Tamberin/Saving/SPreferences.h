// A player's settings, kept in the "Preferences" block of the player's state file beside the
// game state.
#pragma once

#include <string>

namespace Tamberin {

class XMLDocument;

struct SPreferences {
  float musicVolume = 0.5f;
  float soundVolume = 0.5f;
  bool fullScreen = true;
  bool customCursor = true;

  // Takes every preference the file holds; a missing file or element keeps the value as it is.
  void Load(const std::string& path);
  // Writes the preferences into the existing file (the game state writes the file first and
  // leaves the block out): existing elements get new texts, a missing block is added whole.
  // A file that does not read is left alone, with a warning in the log.
  bool Save(const std::string& path) const;
  // What Save does to the document read from the file.
  void Store(XMLDocument& document) const;
};

}  // namespace Tamberin
