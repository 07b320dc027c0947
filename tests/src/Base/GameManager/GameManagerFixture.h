// The game manager on a headless application object whose data folder is the test's own folder:
// made afresh for each test and freed after it, with the profiles file the game uses. Its
// construction runs the fixture's init script from a content folder of its own.
#pragma once

#include <filesystem>
#include <string>

#include "FileBytes.h"
#include "SceneHarness.h"
#include "src/Base/GameManager/CGameManager.h"

namespace testsupport {

class GameManagerFixture : public SceneHarness {
 protected:
  GameManagerFixture() { asApplication = true; }

  void SetUp() override {
    SceneHarness::SetUp();
    // A manager another test left behind holds that test's profiles.
    Tamberin::CGameManager::DestroyInstance();
    if (!HasFatalFailure()) Start();
  }
  void TearDown() override {
    Tamberin::CGameManager::DestroyInstance();
    SceneHarness::TearDown();
  }

  // The manager of a new run of the program, loading what the last one saved.
  void Restart() {
    Tamberin::CGameManager::DestroyInstance();
    Start();
    manager->LoadPlayers();
  }

  // A file of the profiles folder.
  std::string DataFile(const std::string& name) const { return folder / ("data/" + name); }

  Tamberin::CGameManager* manager = nullptr;
  // The text of "data/Scripts/GameInit.lua" for the next manager made.
  std::string initScript;

 private:
  void Start() {
    std::filesystem::create_directories(folder / "content/data/Scripts");
    WriteBytes(folder / "content/data/Scripts/GameInit.lua", initScript);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder / "content");
    manager = Tamberin::CGameManager::GetInstance();
    std::filesystem::current_path(previous);
    manager->SetProfilesFile("data\\users.xml");
  }
};

}  // namespace testsupport
