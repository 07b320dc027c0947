// Core/App/: the engine object, the application, the run loop, cursors, input events and the data
// folder. Depends on the engine, the audio layer and the framework's other folders.
//
// The program's start-up spine: owns the engine interface, the audio manager, the resource
// catalog and the entity manager; finds nothing itself but the settings file, which it copies
// into the data folder on first start; installs the engine callbacks that run every frame; and
// tears everything down in a fixed order with a log line per step. The application object
// derives from it; exactly one exists in the process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Tamberin/Core/Audio/CAudioManager.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/App/IEntityManager.h"
#include "Tamberin/Core/Script/CLifeline.h"
#include "engine/Interface/VELA.h"
#include "engine/Resources/velaResourceCatalog.h"
#include "platform/audio/AudioDevice.h"

namespace OrrinFramework {

class CEngine {
 public:
  CEngine();
  virtual ~CEngine();
  CEngine(const CEngine&) = delete;
  CEngine& operator=(const CEngine&) = delete;

  // Start-up; false when the engine cannot start or the pack cannot be attached, and the
  // program must then not run its loop.
  bool Initialize();
  // One frame's logic; returns the quit flag.
  bool FrameCallback();
  // One frame's drawing; always false.
  bool RenderCallback();

  // Ends with a separator, so file names are appended to it directly.
  std::string GetDataFolder() const { return dataFolder_; }
  void SetCursor(const std::string& name) { cursorSpriteName_ = name; }
  std::string GetCursor() const { return cursorSpriteName_; }
  // When set, the render callback may draw the cursor sprite of its own.
  bool IsCustomCursorOn() const { return customCursor_; }
  void SetCustomCursorOn(bool on) { customCursor_ = on; }
  // Read from the engine at the start of each frame; the mouse holder sets it when it moves the
  // cursor, so the cursor sprite follows at once.
  float GetMouseX() const { return mouseX_; }
  float GetMouseY() const { return mouseY_; }
  void SetMousePosition(float x, float y) {
    mouseX_ = x;
    mouseY_ = y;
  }

  // Set before Initialize; without it frames run without an entity manager.
  void SetEntityManagerHook(SEntityManagerHook hook) { entityManagerHook_ = std::move(hook); }

  // Scripts reach the engine object (as "APP", or through GetEngine) as a checked handle.
  const Tamberin::CLifeline& GetLifeline() const { return lifeline_; }

  VELA* GetVela() const { return vela_; }
  Tamberin::CAudioManager* GetAudioManager() const { return audioManager_.get(); }
  velaResourceCatalog* GetResourceCatalog() const { return resourceCatalog_.get(); }
  IEntityManager* GetEntityManager() const { return entityManager_.get(); }

  virtual bool Update(float dt);
  virtual bool Render();
  // The result becomes the device restore's: false leaves the first scene after a reset undrawn.
  virtual bool DeviceRestored();
  virtual bool FocusLost();
  virtual bool FocusGain();
  // False keeps the window open.
  virtual bool Exit();

 protected:
  // Deletes the entity manager with every entity (screens, levels) it holds, while all else still
  // runs; their scripts' last calls reach a live engine, and the manager while it empties itself.
  // Once only: the destructor does it when nothing did before.
  void DestroyEntities();

  int iconId_ = 0;
  std::string iniFileName_ = "app.ini";
  std::string logFileName_ = "app.log";
  std::string resourceScript_;
  std::string packName_;
  std::string packPassword_;
  std::string cursorSpriteName_ = "Cursor";
  std::string caption_ = "Wendmark Application";
  std::string version_;
  std::string dataFolder_;
  bool quit_ = false;
  bool customCursor_ = true;
  VELA* vela_ = nullptr;
  float frameRate_ = 300.0f;
  float screenWidth_ = 800.0f;
  float screenHeight_ = 600.0f;
  float mouseX_ = 0.0f;
  float mouseY_ = 0.0f;
  float timeScale_ = 1.0f;
  uint32_t clearColor_ = 0xFF000000;
  std::unique_ptr<velaResourceCatalog> resourceCatalog_;
  std::unique_ptr<IEntityManager> entityManager_;
  std::unique_ptr<Tamberin::CAudioManager> audioManager_;
  // Opens the audio device at start-up; tests hand in their own.
  std::function<platform::AudioDevicePtr()> openAudioDevice_;
  // Renewed as a derived object's part ends: a script's reference to it then fails, and the
  // teardown below, which still runs scripts, hands them only this part.
  Tamberin::CLifeline lifeline_;

 private:
  // Writes the line to the engine's plain-text log and `text` to the HTML log at `level`.
  void LogStep(const std::string& engineLine, const std::string& text, Tamberin::CGameLog::ELevel level);
  void OpenAudio();

  SEntityManagerHook entityManagerHook_;
  bool entitiesDestroyed_ = false;
  // The engine keeps the icon text by pointer.
  std::string iconText_;
};

// The process's engine object; null before the first is made and after it is gone.
CEngine* GetEngine();

}  // namespace OrrinFramework
