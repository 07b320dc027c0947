#include "src/Base/GameManager/CGameManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "Tamberin/Core/App/CApplication.h"
#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Core/Text/GlobalTexts.h"
#include "Tamberin/Saving/XmlChecksum.h"
#include "Tamberin/Saving/XmlEscape.h"
#include "platform/Paths.h"
#include "src/Base/GameManager/PlayerFileName.h"
#include "src/Base/GameManager/UserFiles.h"

namespace Tamberin {

namespace {

constexpr char kInitScript[] = "data/Scripts/GameInit.lua";
constexpr char kPlayers[] = "Players";
constexpr char kProfiles[] = "Profiles";
constexpr char kPlayer[] = "Player";
constexpr char kCurrentPlayer[] = "CurrentPlayer";
constexpr char kName[] = "Name";
constexpr char kProfilesCorrupted[] = "profiles list corrupted";
constexpr char kProfileCorrupted[] = "profile corrupted:";

constexpr float kDefaultVolume = 0.5f;

CGameManager* g_instance = nullptr;
// The manager was freed at the end of the process; nothing gets a new one then.
bool g_freedAtExit = false;

void FreeAtExit() {
  CGameManager::DestroyInstance();
  g_freedAtExit = true;
}

CApplication* Application() { return dynamic_cast<CApplication*>(OrrinFramework::GetEngine()); }

CAudioManager* AudioManager() {
  OrrinFramework::CEngine* engine = OrrinFramework::GetEngine();
  return engine ? engine->GetAudioManager() : nullptr;
}

std::string DataFolder() {
  OrrinFramework::CEngine* engine = OrrinFramework::GetEngine();
  return engine ? engine->GetDataFolder() : std::string();
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string AttributeOrEmpty(const XMLElement& element, const char* name) {
  const auto attribute = element.FindAttribute(name);
  return attribute ? attribute->GetValue() : std::string();
}

std::shared_ptr<XMLElement> AddChild(XMLElement& parent, const char* name) {
  auto child = std::make_shared<XMLElement>(name);
  parent.AddElementRef(child);
  return child;
}

std::shared_ptr<XMLElement> LastChild(const XMLElement& parent, const std::string& name) {
  std::shared_ptr<XMLElement> last;
  for (const auto& child : parent.GetElementList())
    if (child->GetName() == name) last = child;
  return last;
}

// The document read from the file; false when the file cannot be opened. A file that does not
// parse gives true, with the document's error id telling why.
bool ReadDocument(const std::string& path, XMLDocument& document) {
  std::string bytes;
  if (!UserFiles::Read(path, XMLDocument::kMaxFileSize, &bytes)) return false;
  document.Parse(bytes);
  return true;
}

// The bytes of a player's state file as the game state's save, the preferences' save into that
// file, and the checksum added to what they wrote would leave it, made without touching the disk.
std::string StateFileText(const SPlayer& player) {
  std::string text = player.gameState.GetText();
  XMLDocument withPreferences(PREF_DATA);
  if (withPreferences.Parse(text)) {
    player.preferences.Store(withPreferences);
    text = withPreferences.GetRoot()->GetString("");
  }
  XMLDocument withChecksum(PREF_DATA);
  if (withChecksum.Parse(text)) {
    XmlChecksum::Seal(*withChecksum.GetRoot(), PREF_DATA);
    text = withChecksum.GetRoot()->GetString("");
  }
  return text;
}

// Damaged or unlisted user files are kept for a look, under a name no save will reuse; why says
// what the file is.
// The message names both files as the platform writes their paths.
void SetAside(const std::string& path, const std::string& what, const std::string& why) {
  const std::string aside = UserFiles::MoveAside(path);
  if (!aside.empty())
    CGameLog::Instance().Warning("The " + what + " " + platform::NativePath(path) + " " + why + "; it is kept as " +
                                 platform::NativePath(aside) + ".");
}

}  // namespace

CGameManager* CGameManager::GetInstance() {
  if (!g_instance) {
    if (g_freedAtExit) throw std::runtime_error(kObjectDeleted);
    // A manager the program left behind (tests) goes at exit.
    static const bool freedAtExit = (std::atexit(&FreeAtExit), true);
    (void)freedAtExit;
    new CGameManager;
  }
  return g_instance;
}

void CGameManager::DestroyInstance() {
  if (!g_instance) return;
  // Scripts keep no way to the freed manager; after Lua closed there is none to clear.
  if (CScriptManager* host = CScriptManager::Existing()) host->ClearGlobal("GM");
  delete g_instance;
  g_instance = nullptr;
}

CGameManager::CGameManager() {
  // Published first: the init script may ask for the manager.
  g_instance = this;
  CScriptManager* host = CScriptManager::Instance();
  try {
    host->SetGlobal("GM", this);
  } catch (const std::exception& error) {
    CGameLog::Instance().Error(std::string("The game manager could not be handed to Lua: ") + error.what());
  }
  host->DoFile(kInitScript);
}

// Scripts find the manager gone first, then the global timer goes and drops what waits on it unrun;
// the records go without saving: only SavePlayers writes profiles.
CGameManager::~CGameManager() = default;

float CGameManager::GetSoundVolume() const {
  return currentPlayer_ ? currentPlayer_->preferences.soundVolume : kDefaultVolume;
}

void CGameManager::SetSoundVolume(float volume) {
  if (CAudioManager* audio = AudioManager()) audio->SetSoundVolume(volume);
  if (currentPlayer_) currentPlayer_->preferences.soundVolume = volume;
}

float CGameManager::GetMusicVolume() const {
  return currentPlayer_ ? currentPlayer_->preferences.musicVolume : kDefaultVolume;
}

void CGameManager::SetMusicVolume(float volume) {
  if (CAudioManager* audio = AudioManager()) audio->SetMusicVolume(volume);
  if (currentPlayer_) currentPlayer_->preferences.musicVolume = volume;
}

bool CGameManager::GetFullScreen() const { return currentPlayer_ ? currentPlayer_->preferences.fullScreen : true; }

void CGameManager::SetFullScreen(bool fullScreen) {
  if (CApplication* application = Application()) {
    application->GetVela()->Ini_WriteInt("SYSTEM", "Windowed", fullScreen ? 0 : 1);
    application->SetFullScreen(fullScreen, true);
  }
  if (currentPlayer_) currentPlayer_->preferences.fullScreen = fullScreen;
}

bool CGameManager::GetShowCustomCursor() const {
  return currentPlayer_ ? currentPlayer_->preferences.customCursor : true;
}

void CGameManager::SetShowCustomCursor(bool show) {
  if (CApplication* application = Application())
    application->SetCursorMode(show ? CURSOR_ANIMATION : CURSOR_CUSTOM_SYSTEM);
  if (currentPlayer_) currentPlayer_->preferences.customCursor = show;
}

bool CGameManager::AreCheatsEnabled() { return AskLua("AreCheatsEnabled"); }

bool CGameManager::IsHOItemCheatEnabled() { return AskLua("IsHOItemCheatEnabled"); }

bool CGameManager::AskLua(const char* function) {
  bool answer = false;
  CScriptManager::Instance()->Protected([&](lua_State* L) {
    // Raw: a guard on the globals table must not fail the question.
    lua_pushstring(L, function);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_isfunction(L, -1)) return;
    CScriptManager::RunAsScript(L, -1);
    // The host's error callback has reported a failing call by the time it throws.
    const luabind::object result = luabind::call_function<luabind::object>(luabind::object(luabind::from_stack(L, -1)));
    result.push(L);
    answer = lua_toboolean(L, -1) != 0;
  });
  return answer;
}

void CGameManager::SetProfilesFile(const std::string& path) { profilesFile_ = DataFolder() + path; }

bool CGameManager::LoadPlayers() {
  XMLDocument document(kPlayers);
  lastPlayersLoadResult_.clear();
  if (ReadDocument(profilesFile_, document)) {
    std::shared_ptr<XMLElement> profiles;
    if (!VerifyChecksum(document, kProfiles)) {
      ClearPlayers();
      profiles = LastChild(*document.GetRoot(), kProfiles);
    }
    if (!profiles) {
      lastPlayersLoadResult_ = kProfilesCorrupted;
      SetAside(profilesFile_, "profiles file", "is damaged");
    } else {
      std::string current = AttributeOrEmpty(*profiles, kCurrentPlayer);
      for (const auto& element : profiles->GetElementList()) {
        if (element->GetName() != kPlayer) continue;
        const std::string name = AttributeOrEmpty(*element, kName);
        if (SPlayer* player = LoadPlayer(name)) {
          players_.push_back(player);
          continue;
        }
        if (current == name) current.clear();
        lastPlayersLoadResult_ = kProfileCorrupted + name;
      }
      if (!current.empty())
        SetCurrentPlayerByName(current, true);
      else if (!players_.empty())
        SetCurrentPlayerByName(players_.front()->name, true);
    }
  }
  if (!currentPlayer_) ApplyDefaults();
  return true;
}

SPlayer* CGameManager::LoadPlayer(const std::string& name) {
  if (const std::string fault = PlayerNameFault(name); !fault.empty()) {
    CGameLog::Instance().Warning(fault);
    return nullptr;
  }
  const std::string path = StateFilePath(PlayerFileName(name));
  XMLDocument document(PREF_DATA);
  if (!ReadDocument(path, document) || VerifyChecksum(document, PREF_DATA)) {
    SetAside(path, "state file", "is damaged");
    return nullptr;
  }
  SPlayer* player = MakePlayer(name, path);
  player->preferences.Load(path);
  return player;
}

void CGameManager::ApplyDefaults() {
  SetMusicVolume(kDefaultVolume);
  SetSoundVolume(kDefaultVolume);
  if (CApplication* application = Application()) application->SetFullScreen(true, true);
}

bool CGameManager::SavePlayers() {
  SaveProfiles(nullptr);
  return true;
}

bool CGameManager::SaveProfiles(const SPlayer* needed) {
  XMLDocument document(kPlayers);
  const auto root = document.GetRoot();
  const auto profiles = AddChild(*root, kProfiles);
  if (currentPlayer_) profiles->AddAttribute(kCurrentPlayer, currentPlayer_->name);
  bool neededWritten = true;
  for (SPlayer* player : players_) {
    AddChild(*profiles, kPlayer)->AddAttribute(kName, player->name);
    const bool written = WriteStateFile(*player);
    if (player == needed) neededWritten = written;
  }
  if (!neededWritten) return false;
  XmlChecksum::Seal(*root, kProfiles);
  const std::string text = root->GetString("");
  return XMLDocument::FitsForReading(profilesFile_, text.size()) && UserFiles::Write(profilesFile_, text);
}

bool CGameManager::WriteStateFile(const SPlayer& player) {
  // A file too large to read back would cost the profile at the next start; the last one that
  // fits stays.
  const std::string text = StateFileText(player);
  const std::string& path = player.gameState.GetPath();
  return XMLDocument::FitsForReading(path, text.size()) && UserFiles::Write(path, text);
}

SPlayer* CGameManager::GetPlayer(const std::string& name) const {
  const std::string wanted = Lower(name);
  for (SPlayer* player : players_)
    if (Lower(player->name) == wanted) return player;
  return nullptr;
}

SPlayer* CGameManager::GetLastPlayer() const { return players_.empty() ? nullptr : players_.back(); }

bool CGameManager::AddPlayer(const std::string& name) {
  if (FindPlayer(name) != players_.end()) return false;
  if (const std::string fault = PlayerNameFault(name); !fault.empty()) {
    CGameLog::Instance().Warning(fault);
    return false;
  }
  const std::string path = StateFilePath(PlayerFileName(name));
  // A state file left behind by an earlier profile of this name is not reused, but kept aside: it
  // may be the player's own progress, listed in a profiles file that was lost.
  SetAside(path, "state file", "belongs to no profile");
  SPlayer* player = MakePlayer(name, path);
  // Nothing of another file comes in, even one whose name differs only in letter case.
  player->gameState.Clear();
  player->preferences.fullScreen = Application() ? Application()->IsFullScreen() : true;
  player->preferences.musicVolume = GetMusicVolume();
  player->preferences.soundVolume = GetSoundVolume();
  player->preferences.customCursor = GetShowCustomCursor();
  players_.push_back(player);
  return true;
}

bool CGameManager::DeletePlayer(const std::string& name) {
  const auto found = FindPlayer(name);
  if (found == players_.end()) return false;
  SPlayer* removed = *found;
  players_.erase(found);
  UserFiles::Remove(removed->gameState.GetPath());
  if (currentPlayer_ && currentPlayer_->name == name)
    SetCurrentPlayerByName(players_.empty() ? std::string() : players_.back()->name, false);
  return true;
}

void CGameManager::RenamePlayer(SPlayer& player, const std::string& name) {
  if (name == player.name) return;
  if (const std::string fault = PlayerNameFault(name); !fault.empty()) throw std::invalid_argument(fault);
  if (FindPlayer(name) != players_.end())
    throw std::invalid_argument("The player name \"" + name + "\" is another player's.");
  if (std::find(players_.begin(), players_.end(), &player) == players_.end()) {
    // A record taken off the list has no file left to move.
    player.name = name;
    return;
  }
  const std::string oldName = player.name;
  const std::string oldPath = player.gameState.GetPath();
  const std::string newPath = StateFilePath(PlayerFileName(name));
  // On a folder that ignores letter case a name that differs only in case is the player's own
  // file: setting it aside or deleting the old name would take the player's progress.
  const bool sameFile = UserFiles::SameFile(oldPath, newPath);
  // As for a new player: progress left under the new name is kept aside, not taken over.
  if (!sameFile) SetAside(newPath, "state file", "belongs to no profile");
  player.name = name;
  player.gameState.SetPath(newPath);
  // The new state file is whole before the profiles file names it, and the old one goes only
  // after that: a stop at any moment leaves the profiles file naming a file that reads.
  if (!SaveProfiles(&player)) {
    player.name = oldName;
    player.gameState.SetPath(oldPath);
    if (!sameFile) UserFiles::Remove(newPath);
    throw std::runtime_error("The player \"" + oldName + "\" keeps the name: the profiles could not be saved.");
  }
  // Two profiles of one name (a hand-made profiles file) share the file; the other keeps it.
  if (!sameFile && std::none_of(players_.begin(), players_.end(),
                                [&](const SPlayer* other) { return other->gameState.GetPath() == oldPath; }))
    UserFiles::Remove(oldPath);
}

bool CGameManager::SetCurrPlayer(const std::string& name) { return SetCurrentPlayerByName(name, false); }

bool CGameManager::SetCurrentPlayerByName(const std::string& name, bool warn) {
  if (name.empty()) {
    currentPlayer_ = nullptr;
    return false;
  }
  const auto found = FindPlayer(name);
  if (found == players_.end()) return false;
  SPlayer* player = *found;
  currentPlayer_ = player;
  SetMusicVolume(player->preferences.musicVolume);
  SetSoundVolume(player->preferences.soundVolume);
  CApplication* application = Application();
  if (application) application->SetFullScreen(player->preferences.fullScreen, !warn);
  SetShowCustomCursor(player->preferences.customCursor);
  // The switch may have been refused.
  if (application) player->preferences.fullScreen = application->IsFullScreen();
  return false;
}

bool CGameManager::VerifyChecksum(const XMLDocument& document, const std::string& elementName) {
  const int error = document.GetErrorId();
  if (error != TiXmlBase::TIXML_NO_ERROR && error != TiXmlBase::TIXML_ERROR_OPENING_FILE) return true;
  const auto root = document.GetRoot();
  long long stored = -1;
  for (const auto& child : root->GetElementList()) {
    if (child->GetName() != XmlChecksum::kElement) continue;
    if (const auto value = child->FindAttribute(XmlChecksum::kAttribute)) {
      stored = std::strtoll(value->GetValue().c_str(), nullptr, 10);
      break;
    }
  }
  const auto element = LastChild(*root, elementName);
  if (ComputeElementChecksum(element) == stored) return false;
  // A file saved while control characters were still written as references.
  return !element || XmlChecksum::OfText(WithControlReferences(element->GetString(""))) != stored;
}

int CGameManager::ComputeElementChecksum(const std::shared_ptr<XMLElement>& element) {
  return XmlChecksum::OfElement(element);
}

CResourceManager::TexturePointer CGameManager::GetTexture(const std::string& name) {
  const std::string key = Lower(name);
  CResourceManager::TexturePointer texture = CResourceManager::GetInstance().GetTexture(key, false);
  static const std::string kPng = ".png";
  if (texture.Get() || key.size() < kPng.size() || key.compare(key.size() - kPng.size(), kPng.size(), kPng) != 0)
    return texture;
  return CResourceManager::GetInstance().GetTexture(key.substr(0, key.size() - kPng.size()) + ".dds", false);
}

SPlayer* CGameManager::MakePlayer(const std::string& name, const std::string& path) {
  records_.push_back(std::make_unique<SPlayer>(name, path));
  SPlayer* player = records_.back().get();
  player->gameState.SetSaveOnDestroy(false);
  player->renamer = [this](SPlayer& renamed, const std::string& name) { RenamePlayer(renamed, name); };
  return player;
}

void CGameManager::ClearPlayers() {
  players_.clear();
  currentPlayer_ = nullptr;
}

std::vector<SPlayer*>::iterator CGameManager::FindPlayer(const std::string& name) {
  return std::find_if(players_.begin(), players_.end(), [&](const SPlayer* player) { return player->name == name; });
}

std::string CGameManager::StateFilePath(const std::string& file) { return DataFolder() + "data\\" + file; }

}  // namespace Tamberin
