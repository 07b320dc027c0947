// Saving/: XML documents, and the game state and player records kept in them. Depends on
// tinyxml, platform/ and the framework (Core/).
//
// One player's saved progress: states (each a list of string values) grouped under tags, read
// from a file when the object is made and written back when it goes. Operations without a tag
// use DEFAULT_TAG_NAME.
//
// A state a script made lives as long as the script holds it, at most until Lua closes in the
// program's end, which comes before the program's final save of the profiles: a script's copy of
// a player's file never rolls the player back, and the data folder is still locked.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Tamberin/Core/Script/CLifeline.h"
#include "Tamberin/Core/Text/GlobalTexts.h"
#include "Tamberin/Saving/XMLElement.h"

namespace Tamberin {

class XMLDocument;

class CGameState {
 public:
  class CGameStateRecord {
   public:
    void AddValue(const std::string& value) { values_.push_back(value); }
    bool HasValue(const std::string& value) const;
    size_t GetSize() const { return values_.size(); }
    // A copy of the value at index; an index at or past the size throws std::out_of_range.
    std::string Get(size_t index) const;
    // A script's reference to the record fails once the state removed it.
    const CLifeline& GetLifeline() const { return lifeline_; }

   private:
    friend class CGameState;
    std::vector<std::string> values_;
    CLifeline lifeline_;
  };

  // Stores the path and loads the file; a missing file leaves the state empty.
  explicit CGameState(const std::string& path);
  // Saves to the stored path, unless the stored file did not read and is still in place (the log
  // says so), or saving on destruction was switched off.
  ~CGameState();
  CGameState(const CGameState&) = delete;
  CGameState& operator=(const CGameState&) = delete;

  // Appends to an existing state, or makes the state (and its tag) with this one value.
  void AddState(const std::string& name, const std::string& value, const std::string& tag = DEFAULT_TAG_NAME);
  // Replaces the value of a one-value state; a state of several values gets an error entry in
  // the log and only its first value replaced.
  void SetState(const std::string& name, const std::string& value, const std::string& tag = DEFAULT_TAG_NAME);
  bool HasState(const std::string& name, const std::string& tag = DEFAULT_TAG_NAME) const;
  // A missing state throws std::out_of_range (a Lua error when a script asked).
  CGameStateRecord& GetState(const std::string& name, const std::string& tag = DEFAULT_TAG_NAME);
  // Leaves the tag in place, made empty when it did not exist.
  void RemoveState(const std::string& name, const std::string& tag = DEFAULT_TAG_NAME);
  // Removes every equal value, and the state with its last value; a missing state is a warning.
  void RemoveStateValue(const std::string& name, const std::string& value, const std::string& tag = DEFAULT_TAG_NAME);
  // Empties one tag (making it when missing); the empty tag removes every tag.
  void Clear(const std::string& tag = "");

  // Takes the other's tags and states; the path stays this object's own, so a player's record
  // keeps writing the player's file.
  void AssignStates(const CGameState& other) { tags_ = other.tags_; }

  const std::string& GetPath() const { return path_; }
  // The file the state belongs to from now on (its player was renamed); nothing is read or
  // written, and whatever kept the old file from being saved over stays with the old file.
  void SetPath(const std::string& path) {
    path_ = path;
    keepFile_ = false;
  }
  // Replaces every state by the file's. A missing file changes nothing. One that is there but
  // cannot be read changes nothing either and, when it is the stored file, is never saved over
  // (until a later load reads it); one that does not parse is renamed to path + ".bad" so that
  // no later save overwrites it.
  bool Load(const std::string& path);
  // The whole file: the tags and states, and the Preferences blocks that the file held before,
  // so that a crash before the preferences are saved again loses nothing. A file that held a
  // checksum (a player's) gets one for what is written now, so it still reads as the player's.
  // A save refused or failed gives false, and the log names the file and why.
  bool Save() { return Save(path_); }
  bool Save(const std::string& path) const;
  // The text Save writes.
  std::string GetText() const;
  // Off for records whose owner writes the file itself: the destructor then leaves it alone.
  void SetSaveOnDestroy(bool save) { saveOnDestroy_ = save; }

  // A script's reference to the state fails once the state is gone.
  const CLifeline& GetLifeline() const { return lifeline_; }

 private:
  using States = std::map<std::string, CGameStateRecord>;

  // Adds to the new document what the file at path holds beside the tags: its preferences, to
  // data, and a checksum when it had one.
  static void KeepFileForm(const std::string& path, XMLDocument& document, XMLElement& data);
  // Adds the Data element with the tags to the document's root and returns it.
  std::shared_ptr<XMLElement> Build(XMLDocument& document) const;

  std::map<std::string, States> tags_;
  std::string path_;
  // The stored file did not read and is still in place: the destructor leaves it alone.
  bool keepFile_ = false;
  bool saveOnDestroy_ = true;
  CLifeline lifeline_;
};

using CGameStateRecord = CGameState::CGameStateRecord;

}  // namespace Tamberin
