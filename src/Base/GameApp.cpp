#include "src/Base/GameApp.h"

#include "Tamberin/Core/App/DataFolder.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Notifications/CNotificationCenter.h"
#include "Tamberin/Core/Resources/CResourceManager.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "engine/Drawing/velaAnimation.h"
#include "engine/Drawing/velaFont.h"
#include "engine/Interface/VELA_Impl.h"
#include "engine/Interface/velaEngineRef.h"
#include "platform/Paths.h"
#include "scene/CMouseHolder.h"
#include "scene/ColorString.h"
#include "scene/EntityManagerHook.h"
#include "src/Base/CFactory.h"
#include "src/Base/GameCursors.h"
#include "src/Base/GameManager/CGameManager.h"

namespace Tamberin {

namespace {

// Three levels below the user's data folder: maker, game, release.
const char kSaveFolder[] = "Wendmark\\LanternRow_BirchwoodManor\\Release\\";
const char kCannotSwitchWindowed[] = "CANNOT_SWITCH_WINDOWED";
constexpr int kCannotSwitchWindowedCode = 57;
// After a focus loss the game keeps running unfocused this long.
constexpr float kRunUnfocusedAfterLoss = 1.0f;

std::string Label(int line, const char* function) {
  return std::string(__FILE__) + "(" + std::to_string(line) + ") " + function + ": ";
}

CScriptManager& Script() { return *CScriptManager::Instance(); }

}  // namespace

GameApp::GameApp() {
  screenWidth_ = 1024.0f;
  screenHeight_ = 768.0f;
  // The first entry into Lua: every class binding runs before these globals are set.
  Script().SetGlobal("SCR_W", screenWidth_);
  Script().SetGlobal("SCR_H", screenHeight_);
  dataFolder_ = OrrinFramework::FindWritableDataFolder(kSaveFolder, platform::WorkingFolder());
  iconId_ = 101;
  caption_ = "Lantern Row: Birchwood Manor";
  resourceScript_ = "data\\Resource\\main.res";
  SetFactory(new CFactory);
  SetEntityManagerHook(OrrinFramework::MakeEntityManagerHook());
  // A script's exit ends the program as its own end does, never the process in the middle of a
  // frame with the engine and its sound still running; the script host keeps the status.
  Script().SetExitHandler([this](int) { PerformExit(); });
}

GameApp::~GameApp() {
  End();
  cursors_.clear();
  pendingCursorName_.clear();
}

void GameApp::End() {
  if (ended_) return;
  ended_ = true;
  quit_ = true;
  // No screen calls back into a controller being torn down (its script would show the next
  // screen while the scene goes); a level's own OnDestroy still runs.
  if (started_) CGameManager::GetInstance()->ClearScreenDelegates();
  DestroyEntities();
  scriptExitStatus_ = CScriptManager::CloseInstance();
  // No observer calls into Lua again; a new host starts without them.
  CNotificationCenter::Instance()->RemoveAllObservers();
  // The final save, the one PerformExit made once more: what the levels' OnDestroy and the
  // finalizers changed is kept, and a copy of a player's file a script held, written as Lua
  // closed, is written over. Without an exit asked for (a test run that used up its frames)
  // nothing is saved.
  if (exitAsked_) SaveSettingsAndProfiles();
}

void GameApp::SaveSettingsAndProfiles() {
  // Profiles never loaded (a start that failed, an exit asked for by the init script) are not
  // saved: that would write an empty list over them.
  if (!started_) return;
  vela_->Ini_WriteInt("SYSTEM", "Windowed", vela_->State_GetBool(velaBool_Windowed) ? 1 : 0);
  CGameManager::GetInstance()->SavePlayers();
}

bool GameApp::StartApplication() {
  // Before anything is written into the data folder: the other copy's files stay as they are.
  if (!DataFolderLock::Acquire(dataFolder_)) {
    // Not even the log: the folder's Log.html is the other copy's.
    CGameLog::Instance().Disable();
    DisplayMessage(caption_, "Another copy of the game is running on the data folder " + dataFolder_ +
                                 ", and two copies would lose each other's player profiles. This one does not start.");
    return false;
  }
  CStringTable::Instance().Load("data\\text\\english.txt");
  if (!CApplication::StartApplication()) return false;
  if (!DataFolderLock::IsHeld())
    CGameLog::Instance().Warning("The data folder is not locked (" + DataFolderLock::GetProblem() +
                                 "): a second copy of the game started on it would not be noticed.");
  SetCursorMode(CURSOR_ANIMATION);

  CGameManager* manager = CGameManager::GetInstance();
  manager->SetProfilesFile("data\\users.xml");
  manager->LoadPlayers();
  started_ = true;

  BindGameApp();
  Script().SetGlobal("APP", this);
  Script().SetGlobal("MouseHolder", CMouseHolder::Instance());
  Script().CallFunction("InitFonts");
  Script().CallFunction("PreloadSounds");

  vela_->State_SetBool(velaBool_RunUnfocused, true);
  vela_->State_SetBool(velaBool_TextureClamp, false);
  // The application's cursor replaces the engine's own cursor sprite.
  SetCustomCursorOn(false);
  SetCustomCursor("CursorDefault");

  Script().CallFunction("StartApplication");
  return true;
}

bool GameApp::Update(float dt) {
  if (!pendingCursorName_.empty()) {
    pendingCursorDelay_ -= dt;
    if (pendingCursorDelay_ <= 0.0f) {
      pendingCursorDelay_ = 0.0f;
      const std::string name = pendingCursorName_;
      pendingCursorName_.clear();
      SetCustomCursor(name);
    }
  }
  if (started_) {
    Timer& timer = CGameManager::GetInstance()->GetGlobalTimer();
    if (!timer.IsPaused()) timer.Update(dt);
  }
  return CApplication::Update(dt);
}

bool GameApp::Render() {
  CApplication::Render();
  return false;
}

bool GameApp::FocusLost() {
  CApplication::FocusLost();
  if (started_) {
    Script().CallFunction("AppFocusLost");
    vela_->State_SetBool(velaBool_RunUnfocused, true);
    // Looked up when it runs: the timer belongs to the manager, which outlives this object.
    CGameManager::GetInstance()->GetGlobalTimer().Add(
        [] {
          if (OrrinFramework::CEngine* engine = OrrinFramework::GetEngine())
            engine->GetVela()->State_SetBool(velaBool_RunUnfocused, false);
        },
        kRunUnfocusedAfterLoss, Label(__LINE__, "bool GameApp::FocusLost()"), false, 0.0f, -1.0f, false);
  }
  return false;
}

bool GameApp::FocusGain() {
  CApplication::FocusGain();
  if (started_) Script().CallFunction("AppFocusGain");
  return false;
}

bool GameApp::Exit() {
  PerformExit();
  return false;
}

void GameApp::PerformExit() {
  quit_ = true;
  exitAsked_ = true;
  // Saved at once, before the end closes Lua: an end that hangs in a finalizer, crashes or is
  // killed loses nothing the player had now. Once per run: a later request (a second APP:Exit(),
  // an os.exit in a level's OnDestroy as the end runs) saves nothing more; End's final save comes
  // after it anyway. An exit asked for before the profiles were loaded has the final save only.
  if (!started_ || savedOnExit_) return;
  savedOnExit_ = true;
  SaveSettingsAndProfiles();
}

void GameApp::DisplayMessage(const std::string& caption, const std::string& text) {
  if (!started_) {
    CApplication::DisplayMessage(caption, text);
    return;
  }
  const int code = text == CStringTable::Instance().GetString(kCannotSwitchWindowed) ? kCannotSwitchWindowedCode : -1;
  lua_State* L = Script().GetState();
  Script().CallField(luabind::globals(L), "DisplayMessage", caption, std::string(kCannotSwitchWindowed), code);
}

void GameApp::FullScreenChange() {
  if (started_) Script().CallFunction("FullScreenChange");
  CApplication::FullScreenChange();
  if (!started_) return;
  if (SPlayer* player = CGameManager::GetInstance()->GetCurrPlayer()) player->preferences.fullScreen = IsFullScreen();
}

void GameApp::SetCustomCursor(const std::string& name) {
  const CCursor* current = GetCustomCursor();
  if (current && current->name == name) return;
  std::shared_ptr<CCursor>& cursor = cursors_[name];
  if (!cursor) cursor = MakeCursor(name);
  CApplication::SetCustomCursor(cursor);
}

void GameApp::SetCustomCursor(const std::string& name, float delay) {
  pendingCursorName_ = name;
  pendingCursorDelay_ = delay;
}

std::shared_ptr<CCursor> GameApp::MakeCursor(const std::string& name) {
  auto cursor = std::make_shared<CCursor>();
  cursor->name = name;
  cursor->animation = resourceCatalog_ ? resourceCatalog_->ShareAnimation(EngineName(name)) : nullptr;
  if (cursor->animation) cursor->animation->Play();
  const SCursorLook look = LookUpCursor(static_cast<VELA_Impl*>(vela_)->GetWindow(), name);
  cursor->cursorHandle = look.handle;
  cursor->drawFlag = look.drawFlag;
  return cursor;
}

GameApp* GetGameApp() { return dynamic_cast<GameApp*>(OrrinFramework::GetEngine()); }

void SetRegisteredFontSettings(const std::string& fontName, float tracking, float lineSpacing,
                               const std::string& colour) {
  const CResourceManager::FontPointer handle = CResourceManager::GetInstance().GetFont(fontName, true);
  velaFont* font = handle.Get();
  if (!font) return;
  font->SetTracking(tracking);
  font->SetSpacing(lineSpacing);
  font->SetTextColor(ParseColorString(colour));
}

void SetRegisteredFontSettings(const std::string& fontName, float tracking, float lineSpacing) {
  SetRegisteredFontSettings(fontName, tracking, lineSpacing, "0xFFFFFFFF");
}

float GetCurrentTime() {
  velaEngineRef vela;
  return vela->Timer_TotalTime();
}

}  // namespace Tamberin
