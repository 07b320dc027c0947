// The game's application object, the one the program builds: it fixes the 1024 x 768 logical
// screen, the caption, icon, resource script and save folder, installs the game-object factory,
// and at start-up loads the texts, makes the game manager with the player profiles, publishes
// itself to Lua as "APP" and hands over to the start-up script. Each frame it applies a scheduled
// cursor change and runs the game manager's global timer; focus and display-mode changes reach
// the scripts once start-up has made the manager.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Tamberin/Core/App/CApplication.h"
#include "src/Base/GameManager/DataFolderLock.h"

namespace Tamberin {

// The data folder's lock is a base declared ahead of the application, so it is destroyed after
// it: the lock is held through the engine's own teardown, which still saves the profiles (the play
// field goes with the entities) and writes its last log lines into the folder.
class GameApp : private DataFolderLock, public CApplication {
 public:
  GameApp();
  // Clears the screens' delegates before anything else goes, so no screen calls into a
  // controller that is being torn down.
  ~GameApp() override;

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
  // The program's end, however it comes (APP:Exit(), the window closed, a script's os.exit): sets
  // the quit flag, stores the window mode into the settings, ends the saving of game states (those
  // scripts hold save first, see CGameState::EndSaving) and saves the profiles.
  void PerformExit();

  bool IsStarted() const { return started_; }
  // For the program, whose last writes into the data folder come after this object has gone.
  using DataFolderLock::HoldUntilExit;

 private:
  std::shared_ptr<CCursor> MakeCursor(const std::string& name);

  std::string pendingCursorName_;
  float pendingCursorDelay_ = 0.0f;
  bool started_ = false;
  // A script's os.exit came before the profiles were loaded; the end waits for them.
  bool exitBeforeProfiles_ = false;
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
