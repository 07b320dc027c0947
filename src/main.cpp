// The game's entry point: finds the content and makes its folder the working folder, builds the
// game application, starts it, runs it, ends it (GameApp::End) and destroys it. Exit status: 0
// after a normal end (or the status a script gave os.exit), 1 when start-up failed (or a test hook
// was set wrongly), 2 when a test run used up its frames.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Interface/VELA_Impl.h"
#include "platform/LinuxSystem.h"
#include "platform/Paths.h"
#include "src/Base/GameApp.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Bindings/LuaBinderOrder.h"
#include "src/Launch/ContentRoot.h"
#include "src/Launch/TestHooks.h"

namespace {

std::string ProgramFolder() {
  std::string path;
  int error = 0;
  if (!platform::ExecutablePath(&path, &error)) return "";
  return path.substr(0, path.find_last_of('/') + 1);
}

}  // namespace

int main() {
  Tamberin::TestHooks hooks;
  std::string error;
  if (!hooks.ReadEnvironment(&error)) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 1;
  }
  // Every class is bound at the first entry into Lua, which the game application makes.
  Tamberin::QueueLuaBinders();

  VELA_Impl* vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
  const std::string root = Tamberin::FindContentRoot(std::getenv("GAME_CONTENT_ROOT"), ProgramFolder(),
                                                     GAME_BUILT_CONTENT_ROOT);
  if (chdir(root.c_str()) != 0) {
    std::fprintf(stderr, "game: cannot enter the content folder %s\n", root.c_str());
    vela->System_Release();
    return 1;
  }
  vela->SetAppFolder(root);
  hooks.Install(*vela);

  int status = 1;
  {
    Tamberin::GameApp game;
    game.HoldUntilExit();
    // The player's files must never stand for one another by letter case; the content matches
    // ignoring it, so a data folder that falls back into the content (the working folder, as the
    // system resolved the root) is left alone.
    if (game.GetDataFolder().rfind(platform::WorkingFolder(), 0) != 0)
      platform::SetExactCaseFolder(game.GetDataFolder());
    if (game.StartApplication()) {
      hooks.Start(*vela, game.GetDataFolder());
      game.Run();
      status = hooks.FrameLimitReached() ? 2 : 0;
    }
    // However the loop ended, or a start failed: the end in its order, Lua closed within it.
    game.End();
    // A script's os.exit gives the status, also one made in a level's OnDestroy or a finalizer.
    if (status == 0) status = game.GetScriptExitStatus().value_or(0);
  }
  // The last of what scripts reached; nothing runs scripts any more.
  Tamberin::CGameManager::DestroyInstance();
  vela->System_Release();
  return status;
}
