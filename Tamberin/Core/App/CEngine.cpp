#include "Tamberin/Core/App/CEngine.h"

#include "Tamberin/Core/Audio/CTrack.h"
#include "Tamberin/Core/Resources/CResourceManager.h"
#include "Tamberin/Core/Script/CConsole.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "engine/Drawing/velaSprite.h"
#include "platform/LinuxSystem.h"
#include "platform/MessageBox.h"
#include "platform/WholeFile.h"
#include "platform/audio/AudioLibrary.h"

namespace OrrinFramework {

namespace {

using Tamberin::CGameLog;
using ELevel = CGameLog::ELevel;

CEngine* g_engine = nullptr;

// A settings file larger than this is not one.
constexpr size_t kMaxIniSize = 1 << 20;

bool FrameThunk() { return g_engine && g_engine->FrameCallback(); }
bool RenderThunk() { return g_engine && g_engine->RenderCallback(); }
bool DeviceRestoredThunk() { return g_engine && g_engine->DeviceRestored(); }
bool FocusLostThunk() { return g_engine && g_engine->FocusLost(); }
bool FocusGainThunk() { return g_engine && g_engine->FocusGain(); }
bool ExitThunk() { return !g_engine || g_engine->Exit(); }

std::string ExecutablePathText() {
  std::string path;
  int error = 0;
  if (platform::ExecutablePath(&path, &error)) return path;
  return "Error GetModuleFileName(). GetLastError() returns " + std::to_string(error);
}

}  // namespace

CEngine* GetEngine() { return g_engine; }

CEngine::CEngine()
    : vela_(velaAcquire(VELA_VERSION)), openAudioDevice_([] { return platform::AdrOpenDevice("global=false"); }) {
  g_engine = this;
}

CEngine::~CEngine() {
  DestroyEntities();

  audioManager_.reset();
  const int liveTracks = CTrack::GetLiveCount();
  LogStep("----HINT: AudioManager is destroyed (" + std::to_string(liveTracks) + ").",
          "AudioManager is destroyed: " + std::to_string(liveTracks), ELevel::Info);

  if (resourceCatalog_) {
    resourceCatalog_->FreeGroup(0);
    resourceCatalog_.reset();
    LogStep("----HINT: ResourceManager is destroyed.", "ResourceManager is destroyed.", ELevel::Info);
  }

  // The console was made for this engine object, with its data folder: its history is written now
  // (what went before may still have shown errors in it) and the next engine object gets its own.
  Tamberin::CConsole::ReleaseInstance();
  // The textures and fonts loaded by name belong to this engine and go while it still runs.
  Tamberin::CResourceManager::GetInstance().Reset();
  vela_->System_Finish();
  LogStep("----HINT: VELA is destroyed.", "VELA is destroyed.", ELevel::Info);
  vela_->System_Release();
  if (g_engine == this) g_engine = nullptr;
}

void CEngine::DestroyEntities() {
  if (entitiesDestroyed_) return;
  entitiesDestroyed_ = true;
  // Emptied while the engine still names it: resetting the pointer first would hide the manager
  // from every script that runs from a deletion (the entities would then neither find it to hand
  // it what they make nor to take back what it holds) while it still holds the rest.
  if (entityManager_) entityManager_->Clear();
  entityManager_.reset();
  const int liveObjects = entityManagerHook_.liveObjects ? entityManagerHook_.liveObjects() : 0;
  LogStep("----HINT: EntityManager is destroyed (" + std::to_string(liveObjects) + ").",
          "EntityManager is destroyed: " + std::to_string(liveObjects), ELevel::Info);
}

void CEngine::LogStep(const std::string& engineLine, const std::string& text, ELevel level) {
  vela_->System_WriteLog("%s", engineLine.c_str());
  CGameLog& log = CGameLog::Instance();
  switch (level) {
    case ELevel::Info: log.Info(text); break;
    case ELevel::Debug: log.Debug(text); break;
    case ELevel::Error: log.Error(text); break;
    case ELevel::Warning: log.Warning(text); break;
  }
}

void CEngine::OpenAudio() {
  audioManager_ = std::make_unique<Tamberin::CAudioManager>();
  if (openAudioDevice_) audioManager_->SetDevice(openAudioDevice_());
  if (!audioManager_->GetDevice())
    platform::ShowMessageBox("Warning", "Sound Card not detected. The game will continue without audio.");
}

bool CEngine::Initialize() {
  OpenAudio();

  CGameLog& log = CGameLog::Instance();
  log.SetPath(dataFolder_ + "Log.html");
  log.Info("Executable file path: " + ExecutablePathText());

  vela_->State_SetFunc(velaFunc_Frame, FrameThunk);
  vela_->State_SetFunc(velaFunc_Render, RenderThunk);
  vela_->State_SetFunc(velaFunc_GfxRestore, DeviceRestoredThunk);
  vela_->State_SetFunc(velaFunc_FocusLost, FocusLostThunk);
  vela_->State_SetFunc(velaFunc_FocusGain, FocusGainThunk);
  vela_->State_SetFunc(velaFunc_Exit, ExitThunk);

  // Both paths go through the engine, which places relative names in the program's folder.
  const std::string iniPath = vela_->Resource_FullPath((dataFolder_ + iniFileName_).c_str());
  const std::string logPath = dataFolder_ + logFileName_;
  std::string copyError;
  // Only a first start copies: an existing copy is the player's and keeps its edits.
  platform::CopyNewFile(vela_->Resource_FullPath(iniFileName_.c_str()), iniPath, kMaxIniSize, &copyError);
  vela_->State_SetText(velaText_IniFile, iniPath.c_str());
  vela_->State_SetText(velaText_LogFile, logPath.c_str());

  log.Info("Production name: " + caption_ + " " + "( version: " + version_ + " )");
  vela_->System_WriteLog("Production name: %s ( version: %s )", caption_.c_str(), version_.c_str());

  iconText_ = iconId_ ? std::to_string(iconId_) : "";
  vela_->State_SetText(velaText_Icon, iconId_ ? iconText_.c_str() : nullptr);
  vela_->State_SetText(velaText_Title, caption_.c_str());
  vela_->State_SetInt(velaInt_ScreenWidth, int(screenWidth_));
  vela_->State_SetInt(velaInt_ScreenHeight, int(screenHeight_));
  vela_->State_SetBool(velaBool_Windowed, vela_->Ini_ReadInt("SYSTEM", "Windowed", 0) != 0);
  vela_->State_SetBool(velaBool_HideCursor, vela_->Ini_ReadInt("SYSTEM", "SysCursor", 0) == 0);
  vela_->State_SetInt(velaInt_FrameRate, int(frameRate_));
  vela_->State_SetBool(velaBool_Sound, false);

  if (!vela_->System_Initiate()) {
    LogStep("ERORR: Error VELA creating.", "Error VELA creating.", ELevel::Error);
    return false;
  }
  LogStep("----HINT: VELA is created.", "VELA is created.", ELevel::Info);

  if (audioManager_) {
    LogStep("----HINT: AudioManager is created.", "AudioManager is created.", ELevel::Info);
    if (audioManager_->GetDevice()) {
      audioManager_->SetSoundVolume(vela_->Ini_ReadFloat("SYSTEM", "SoundVolume", 1.0f));
      audioManager_->SetMusicVolume(vela_->Ini_ReadFloat("SYSTEM", "MusicVolume", 0.8f));
      LogStep("----HINT: Audio device is created.", "Audio device is created.", ELevel::Info);
    } else {
      LogStep("-WARNING: Audio device is NOT created.", "Audio device is NOT created.", ELevel::Warning);
    }
  }

  // The password is handed on only; no log line carries it.
  if (!packName_.empty() && !vela_->Pack_Attach(packName_.c_str(), packPassword_.c_str())) {
    LogStep("ERORR: Error ResPack attaching.", "Error ResPack attaching.", ELevel::Error);
    return false;
  }

  if (!resourceScript_.empty()) {
    resourceCatalog_ = std::make_unique<velaResourceCatalog>(resourceScript_.c_str());
    LogStep("----HINT: ResourceManager is created. Resource file: " + resourceScript_,
            "ResourceManager is created. Resource file: " + resourceScript_, ELevel::Info);
    if (resourceCatalog_->LoadGroup(1))
      LogStep("----HINT: Init resource group is loaded.", "Init resource group is loaded.", ELevel::Info);
    else
      LogStep("-WARNING: Init resource group is NOT loaded.", "Init resource group is NOT loaded.", ELevel::Warning);
  } else {
    LogStep("-WARNING: Resource file is not used.", "Resource file is not used.", ELevel::Warning);
  }

  if (entityManagerHook_.create) {
    entityManager_ = entityManagerHook_.create();
    LogStep("----HINT: EntityManager is created.", "EntityManager is created.", ELevel::Info);
  }
  return true;
}

bool CEngine::FrameCallback() {
  const float dt = vela_->Timer_FrameDelta() * timeScale_;
  vela_->Input_ReadMouse(&mouseX_, &mouseY_);
  if (entityManager_) entityManager_->Update(dt);
  if (audioManager_) audioManager_->Update(dt);
  Update(dt);
  return quit_;
}

bool CEngine::RenderCallback() {
  // A scene that cannot begin (a lost device) draws nothing this frame.
  if (!vela_->Gfx_BeginScene(0)) return false;
  vela_->Gfx_ClearScreen(clearColor_);
  if (entityManager_) entityManager_->Render();
  Render();
  if (vela_->State_GetBool(velaBool_HideCursor) && vela_->Input_MouseInWindow() && customCursor_ && resourceCatalog_) {
    if (velaSprite* cursor = resourceCatalog_->FetchSprite(Tamberin::EngineName(cursorSpriteName_))) cursor->Draw(mouseX_, mouseY_);
  }
  vela_->Gfx_FinishScene();
  return false;
}

bool CEngine::Update(float) { return false; }
bool CEngine::Render() { return false; }
bool CEngine::DeviceRestored() { return false; }
bool CEngine::FocusLost() { return false; }
bool CEngine::FocusGain() { return false; }
bool CEngine::Exit() { return true; }

}  // namespace OrrinFramework
