#include "src/Base/GameManager/CGameManager.h"

namespace Tamberin {

namespace {

CGameManager* g_instance = nullptr;

}  // namespace

CGameManager* CGameManager::GetInstance() {
  if (!g_instance) g_instance = new CGameManager;
  return g_instance;
}

void CGameManager::DestroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

CGameManager::CGameManager() = default;
CGameManager::~CGameManager() = default;

float CGameManager::GetSoundVolume() const { return currentPlayer_ ? currentPlayer_->preferences.soundVolume : 0.5f; }
void CGameManager::SetSoundVolume(float volume) {
  if (currentPlayer_) currentPlayer_->preferences.soundVolume = volume;
}
float CGameManager::GetMusicVolume() const { return currentPlayer_ ? currentPlayer_->preferences.musicVolume : 0.5f; }
void CGameManager::SetMusicVolume(float volume) {
  if (currentPlayer_) currentPlayer_->preferences.musicVolume = volume;
}
bool CGameManager::GetFullScreen() const { return currentPlayer_ ? currentPlayer_->preferences.fullScreen : true; }
void CGameManager::SetFullScreen(bool fullScreen) {
  if (currentPlayer_) currentPlayer_->preferences.fullScreen = fullScreen;
}
bool CGameManager::GetShowCustomCursor() const { return currentPlayer_ ? currentPlayer_->preferences.customCursor : true; }
void CGameManager::SetShowCustomCursor(bool show) {
  if (currentPlayer_) currentPlayer_->preferences.customCursor = show;
}

bool CGameManager::AreCheatsEnabled() { return AskLua("AreCheatsEnabled"); }
bool CGameManager::IsHOItemCheatEnabled() { return AskLua("IsHOItemCheatEnabled"); }
bool CGameManager::AskLua(const char*) { return false; }

void CGameManager::SetProfilesFile(const std::string& path) { profilesFile_ = path; }
bool CGameManager::LoadPlayers() { return true; }
bool CGameManager::SavePlayers() { return true; }
SPlayer* CGameManager::GetPlayer(const std::string&) const { return nullptr; }
SPlayer* CGameManager::GetLastPlayer() const { return players_.empty() ? nullptr : players_.back(); }
bool CGameManager::AddPlayer(const std::string&) { return false; }
bool CGameManager::DeletePlayer(const std::string&) { return false; }
bool CGameManager::SetCurrPlayer(const std::string& name) { return SetCurrentPlayerByName(name, false); }
bool CGameManager::SetCurrentPlayerByName(const std::string&, bool) { return false; }

bool CGameManager::VerifyChecksum(const XMLDocument&, const std::string&) { return false; }
int CGameManager::ComputeElementChecksum(const std::shared_ptr<XMLElement>&) { return -1; }

CResourceManager::TexturePointer CGameManager::GetTexture(const std::string& name) {
  return CResourceManager::GetInstance().GetTexture(name, false);
}

}  // namespace Tamberin
