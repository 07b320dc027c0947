/*
 * Keeps game states in a map of tags to maps of names to value lists. It reads and writes them as
 * XML under GameState/Data/Tags, with one Tag element per tag and one State element per value.
 * Load replaces the map only after a file parses, and keepFile_ records whether the stored file
 * must not be saved over. Save builds the tags first, then copies the file's preferences and
 * checksum in before writing.
 */
#include "Tamberin/Saving/CGameState.h"

#include <tinyxml.h>

#include <algorithm>
#include <stdexcept>

#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Saving/XMLDocument.h"
#include "Tamberin/Saving/XmlChecksum.h"

namespace Tamberin {

namespace {

constexpr char kRoot[] = "GameState";
constexpr char kTags[] = "Tags";
constexpr char kTag[] = "Tag";
constexpr char kState[] = "State";
constexpr char kName[] = "Name";
constexpr char kValue[] = "Value";

// The parent keeps a shared reference, so the returned child can still be filled after it is
// added.
std::shared_ptr<XMLElement> AddChild(XMLElement& parent, const char* name) {
  auto child = std::make_shared<XMLElement>(name);
  parent.AddElementRef(child);
  return child;
}

// The first child of that name, or null.
std::shared_ptr<XMLElement> FirstChild(const XMLElement& parent, const std::string& name) {
  for (const auto& child : parent.GetElementList())
    if (child->GetName() == name) return child;
  return nullptr;
}

std::string Describe(const std::string& name, const std::string& tag) { return "\"" + name + "\" of tag \"" + tag + "\""; }

}  // namespace

bool CGameState::CGameStateRecord::HasValue(const std::string& value) const {
  return std::find(values_.begin(), values_.end(), value) != values_.end();
}

std::string CGameState::CGameStateRecord::Get(size_t index) const {
  if (index >= values_.size())
    throw std::out_of_range("state value " + std::to_string(index) + " asked of a state of " +
                            std::to_string(values_.size()) + " values");
  return values_[index];
}

CGameState::CGameState(const std::string& path) : path_(path) { Load(path); }

CGameState::~CGameState() {
  if (saveOnDestroy_ && !keepFile_) Save();
}

void CGameState::AddState(const std::string& name, const std::string& value, const std::string& tag) {
  // operator[] makes the tag and the state when they are missing, so a first value creates both.
  tags_[tag][name].AddValue(value);
}

void CGameState::SetState(const std::string& name, const std::string& value, const std::string& tag) {
  if (!HasState(name, tag)) {
    AddState(name, value, tag);
    return;
  }
  CGameStateRecord& rec = GetState(name, tag);
  if (rec.GetSize() != 1) {
    CGameLog::Instance().WriteHtml(CGameLog::ELevel::Error, std::string("Assertion failed: (rec.GetSize() == 1)<br>") +
                                                                ".\\Tamberin\\Saving\\GameState(84) " +
                                                                EscapeHtml(__PRETTY_FUNCTION__) + ": ");
  }
  // The front value is replaced whatever the size: a state of three values keeps its other two.
  rec.values_.front() = value;
}

bool CGameState::HasState(const std::string& name, const std::string& tag) const {
  const auto found = tags_.find(tag);
  return found != tags_.end() && found->second.count(name) != 0;
}

CGameState::CGameStateRecord& CGameState::GetState(const std::string& name, const std::string& tag) {
  const auto found = tags_.find(tag);
  if (found != tags_.end()) {
    const auto state = found->second.find(name);
    if (state != found->second.end()) return state->second;
  }
  throw std::out_of_range("no game state " + Describe(name, tag));
}

void CGameState::RemoveState(const std::string& name, const std::string& tag) { tags_[tag].erase(name); }

void CGameState::RemoveStateValue(const std::string& name, const std::string& value, const std::string& tag) {
  if (!HasState(name, tag)) {
    CGameLog::Instance().Warning("A value was to be removed from the game state " + Describe(name, tag) +
                                 ", which does not exist.");
    return;
  }
  auto& values = GetState(name, tag).values_;
  // Erase-remove drops every copy: removing "x" from x, y, x leaves y.
  values.erase(std::remove(values.begin(), values.end(), value), values.end());
  // An emptied state is removed, so HasState is false for it afterwards.
  if (values.empty()) RemoveState(name, tag);
}

void CGameState::Clear(const std::string& tag) {
  if (tag.empty())
    tags_.clear();
  else
    tags_[tag].clear();
}

bool CGameState::Load(const std::string& path) {
  XMLDocument document(kRoot);
  if (!document.Load(path)) {
    // Any error other than opening means the file is there but does not parse.
    if (document.GetErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE) {
      // Only a file that is not there makes a new player; progress that cannot be read now is
      // still the player's.
      if (XMLDocument::IsMissing(path)) return false;
      CGameLog::Instance().Warning("The game state file " + path + " cannot be read; it is left as it is.");
      // Only the stored path protects its file: loading some other path leaves keepFile_ as it
      // was.
      if (path == path_) keepFile_ = true;
      return false;
    }
    const bool setAside = XMLDocument::SetAside(path);
    CGameLog::Instance().Warning("The game state file " + path + " does not read (error " +
                                 std::to_string(document.GetErrorId()) + "); " +
                                 (setAside ? "it is kept as " + path + ".bad." : "it could not be set aside."));
    // A file that was set aside no longer sits at path, so saving there is allowed again; if the
    // rename failed, the broken file stays protected.
    if (path == path_) keepFile_ = !setAside;
    return false;
  }
  // A successful read of the stored path lifts any earlier protection.
  if (path == path_) keepFile_ = false;
  // The states are cleared only now, so a failed load keeps the states already held.
  tags_.clear();
  const auto data = FirstChild(*document.GetRoot(), PREF_DATA);
  // A file without a Data element still reads, and leaves no states.
  if (!data) return true;
  for (const auto& tags : data->GetElementList()) {
    // Only Tags children are read here; Preferences blocks are carried over by KeepFileForm when
    // saving.
    if (tags->GetName() != kTags) continue;
    for (const auto& tag : tags->GetElementList()) {
      const auto tagName = tag->FindAttribute(kName);
      if (!tagName) {
        CGameLog::Instance().Warning("A tag without a name in " + path + " was skipped.");
        continue;
      }
      for (const auto& state : tag->GetElementList()) {
        const auto name = state->FindAttribute(kName);
        const auto value = state->FindAttribute(kValue);
        // Each State element appends one value, so repeated names rebuild a multi-value state in
        // file order.
        if (name && value)
          AddState(name->GetValue(), value->GetValue(), tagName->GetValue());
        else
          CGameLog::Instance().Warning("A state without a name or value in " + path + " was skipped.");
      }
    }
  }
  return true;
}

bool CGameState::Save(const std::string& path) const {
  // Another path may still be written while the stored file is protected.
  if (keepFile_ && path == path_) {
    CGameLog::Instance().Warning("The game state was not saved: " + path + " did not read and is not saved over.");
    return false;
  }
  XMLDocument document(kRoot);
  // Build runs first as the argument, so the Data element is complete before the preferences are
  // added and the checksum is sealed over it.
  KeepFileForm(path, document, *Build(document));
  return document.Save(path);
}

std::string CGameState::GetText() const {
  XMLDocument document(kRoot);
  Build(document);
  // This builds the same document as Save, but without the preferences and checksum that the file
  // would add.
  return document.GetRoot()->GetString("");
}

std::shared_ptr<XMLElement> CGameState::Build(XMLDocument& document) const {
  const auto data = AddChild(*document.GetRoot(), PREF_DATA);
  const auto tags = AddChild(*data, kTags);
  // std::map iterates tags and names in sorted order, so the output order does not depend on the
  // order of insertion.
  for (const auto& [tagName, states] : tags_) {
    const auto tag = AddChild(*tags, kTag);
    tag->AddAttribute(kName, tagName);
    for (const auto& [name, record] : states) {
      for (const std::string& value : record.values_) {
        const auto state = AddChild(*tag, kState);
        state->AddAttribute(kName, name);
        state->AddAttribute(kValue, value);
      }
    }
  }
  return data;
}

void CGameState::KeepFileForm(const std::string& path, XMLDocument& document, XMLElement& data) {
  XMLDocument existing(kRoot);
  // With no readable file at path there is nothing to keep: no preferences and no checksum.
  if (!existing.Load(path)) return;
  bool sealed = false;
  for (const auto& child : existing.GetRoot()->GetElementList()) {
    if (child->GetName() == XmlChecksum::kElement) sealed = true;
    if (child->GetName() != PREF_DATA) continue;
    // Each Preferences block under any Data child of the old file is added to the new Data.
    for (const auto& block : child->GetElementList())
      if (block->GetName() == PREF_PREFERENCES) data.AddElementRef(block);
  }
  // A player's file without its checksum would cost the player the profile at the next start.
  if (sealed) XmlChecksum::Seal(*document.GetRoot(), PREF_DATA);
}

}  // namespace Tamberin
