// The game application started for real on the committed content, on fake platform services: a
// window in memory (which records the cursor it shows), a recording graphics device, and a clock
// that moves one fixed frame step each frame. The working folder is the content's during the test,
// and the per-user data folder a folder of the test's own. Frame runs one pass of the engine loop.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ScopedEnv.h"
#include "TempFolder.h"
#include "engine/Interface/VELA_Impl.h"
#include "platform/fake/FakeSystem.h"
#include "platform/fake/FakeWindow.h"
#include "platform/fake/RecordingGraphicsDevice.h"
#include "src/Base/GameApp.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Launch/FixedStepClock.h"

namespace testsupport {

class GameAppFixture : public ::testing::Test {
 public:
  static constexpr uint32_t kFrameMilliseconds = 20;

 protected:
  void SetUp() override {
    environment_.Set("XDG_DATA_HOME", home_.Path().c_str());
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(VELA_SOURCE_DIR);
    Tamberin::CGameManager::DestroyInstance();
    vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
    window = std::make_shared<platform::FakeWindow>();
    // The mouse rests over the window, so the cursor shows.
    window->cursorInside = true;
    window->cursorX = 300;
    window->cursorY = 200;
    auto system = std::make_shared<platform::FakeSystem>();
    system->executableFolder = VELA_SOURCE_DIR;
    vela->UseServices({std::make_shared<Tamberin::FixedStepClock>(kFrameMilliseconds), window, system,
                       std::make_shared<platform::RecordingGraphicsDevice>(), nullptr});
    vela->SetAppFolder(VELA_SOURCE_DIR);
    app = std::make_unique<Tamberin::GameApp>();
    ASSERT_TRUE(app->StartApplication());
    manager = Tamberin::CGameManager::GetInstance();
  }

  void TearDown() override {
    app.reset();
    Tamberin::CGameManager::DestroyInstance();
    vela->System_Release();
    std::filesystem::current_path(previousFolder_);
  }

  // One pass of the engine's loop: the window's messages, then one frame.
  void Frame() {
    vela->State_SetFunc(velaFunc_Frame, [] {
      OrrinFramework::GetEngine()->FrameCallback();
      return true;
    });
    vela->System_Start();
  }

  std::unique_ptr<Tamberin::GameApp> app;
  Tamberin::CGameManager* manager = nullptr;
  VELA_Impl* vela = nullptr;
  std::shared_ptr<platform::FakeWindow> window;

 private:
  TempFolder home_;
  ScopedEnv environment_;
  std::filesystem::path previousFolder_;
};

}  // namespace testsupport
