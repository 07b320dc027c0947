// The game's application object, the one the program builds: it fixes the 1024 x 768 logical
// screen, the caption, icon, resource script and save folder, installs the game-object factory,
// and at start-up loads the texts, makes the game manager with the player profiles, publishes
// itself to Lua as "APP" and hands over to the start-up script. Each frame it applies a scheduled
// cursor change and runs the game manager's global timer; focus and display-mode changes reach
// the scripts once start-up has made the manager.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Tamberin/Core/App/CApplication.h"
#include "src/Base/GameManager/DataFolderLock.h"

namespace Tamberin {

// The data folder's lock is a base declared ahead of the application, so it is destroyed after
// it: the lock is held through the engine's own teardown, which writes its last log lines into the
// folder. The program holds it longer still (HoldUntilExit): the system lets it go as the process
// ends.
class GameApp : private DataFolderLock, public CApplication {
 public:
  GameApp();
  // Ends the program (End) when nothing did before, then goes.
  ~GameApp() override;

  // The program's end, however it comes (the window closed, APP:Exit(), the menu's Quit, a
  // script's os.exit, a start that failed), in this order and once: the loop stops; the screens
  // and levels go, their scripts' OnDestroy running with everything alive (the screens no longer
  // tell the game manager); Lua closes, its finalizers running while the log, the game manager
  // with the player records, the engine and the audio live; then, when an exit was asked for and
  // the profiles were loaded, the final save, the same as PerformExit made when the exit was
  // asked for: the window mode into the settings and every profile, after every script had its
  // last word, so what they changed is kept and no copy of a player's file a script held rolls
  // the player back. What remains goes with this object.
  void End();
  // The status of a script's first os.exit, once End has closed Lua; none when no script asked.
  std::optional<int> GetScriptExitStatus() const { return scriptExitStatus_; }

  // False when the engine could not start, or another copy of the game runs on the same data
  // folder (a message says so, and nothing is written there); the program must then not run its
  // loop.
  bool StartApplication() override;
  bool Update(float dt) override;
  bool Render() override;
  bool FocusLost() override;
  bool FocusGain() override;
  // Performs the exit and keeps the window; the loop ends at the next frame.
  bool Exit() override;
  void DisplayMessage(const std::string& caption, const std::string& text) override;
  void FullScreenChange() override;

  // Nothing happens when that cursor is already the application's (its animation runs on).
  void SetCustomCursor(const std::string& name);
  // Applied by Update once the delay has passed, even a delay of 0; a later call replaces it.
  void SetCustomCursor(const std::string& name, float delay);
  // Asks for the program's end (APP:Exit(), the menu's Quit, the window closed, a script's
  // os.exit; from inside a script call too): sets the quit flag, so the loop stops at the next
  // frame, and has End make the final save. The first request once the profiles are loaded also
  // saves the window mode and every profile at once, before End closes Lua, so an end that never
  // finishes (a finalizer that hangs, crashes or is killed) loses nothing the player had when the
  // exit was asked for; later requests save nothing more. A request before the profiles are
  // loaded saves nothing: End's final save is then the only one.
  void PerformExit();

  bool IsStarted() const { return started_; }
  // For the program, whose last writes into the data folder (the log's closing lines) come after
  // this object has gone.
  using DataFolderLock::HoldUntilExit;

 private:
  std::shared_ptr<CCursor> MakeCursor(const std::string& name);
  // The window mode into the settings, then every profile (each file replaced whole); nothing
  // before the profiles are loaded. Made when the exit is asked for and at the end.
  void SaveSettingsAndProfiles();

  std::string pendingCursorName_;
  float pendingCursorDelay_ = 0.0f;
  bool started_ = false;
  bool exitAsked_ = false;
  // PerformExit made its save.
  bool savedOnExit_ = false;
  bool ended_ = false;
  std::optional<int> scriptExitStatus_;
  std::map<std::string, std::shared_ptr<CCursor>> cursors_;
};

// The application object; null when none exists.
GameApp* GetGameApp();

// Sets the tracking, line spacing and letter colour of a font loaded by file name; a name that
// loads no font changes nothing.
void SetRegisteredFontSettings(const std::string& fontName, float tracking, float lineSpacing,
                               const std::string& colour);
void SetRegisteredFontSettings(const std::string& fontName, float tracking, float lineSpacing);

// Seconds since the main loop started.
float GetCurrentTime();

// Publishes the class "GameApp" and its global functions; start-up does it once the manager is made.
void BindGameApp();

}  // namespace Tamberin
