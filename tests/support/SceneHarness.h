// The scene layer running for real, headless: the engine object started on the desktop services
// (SDL offscreen, Mesa llvmpipe) at 1024x768 with its entity manager. Each Frame pumps the
// injected mouse, key and focus events through the engine's loop, updates the entity manager by a
// fixed time step and renders through the engine object's render callback; the back buffer is
// read back for pixel probes, and every mouse warp the engine asks for is recorded. The engine's
// resource catalog reads the folder's "scene.res". Scripts run on the process's script host with
// every bound class; their record(...) calls append one line each (the arguments as text,
// space-separated) to the table "calls", which Recorded reads back, and the Lua errors shown in
// the console are kept.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RecordingConsole.h"
#include "TempFolder.h"
#include "WarpRecordingWindow.h"
#include "Tamberin/Core/App/CApplication.h"
#include "Tamberin/Core/App/CEngine.h"
#include "engine/Interface/VELA_Impl.h"
#include "platform/GraphicsDevice.h"
#include "scene/EntityManager.h"

namespace testsupport {

class SceneHarness : public ::testing::Test {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;
  // The engine's resource script in the data folder; empty unless a test writes it first.
  static constexpr const char* kResourceScript = "scene.res";

 protected:
  void SetUp() override;
  void TearDown() override;

  // One frame: events, the manager's update by dt (once the scene is gone, none), the engine
  // object's render callback.
  void Frame(float dt = kFrameTime);
  // The scene goes as at the program's end: the engine deletes its entity manager with every
  // entity it holds (their scripts still run), and the engine, Lua and the rest stay.
  void EndScene();
  // Queued for the next frame; positions in logical pixels.
  void MouseMove(int x, int y);
  // The left button; held down from a press until its release.
  void MouseButton(bool down, int x, int y);
  void Key(bool down, SDL_Keycode key, SDL_Scancode scancode);
  // The window loses or gains the focus in the next frame. The engine only has the focus inside
  // a frame: it starts each one focused.
  void Focus(bool gained);
  // Where the engine warped the mouse to, in logical pixels, since the test began.
  const std::vector<std::pair<int, int>>& MouseWarps() const { return window_->Warps(); }
  // The last rendered frame, ARGB.
  uint32_t Pixel(int x, int y);

  OrrinFramework::EntityManager& Manager() const;
  // The engine as an application object; null unless asApplication was set.
  Tamberin::CApplication* Application() const { return dynamic_cast<Tamberin::CApplication*>(engine.get()); }

  void RunLua(const std::string& code);
  // The lines recorded since the test began.
  std::vector<std::string> Recorded();
  // The error lines the script host showed in the console.
  std::vector<std::string> LuaErrors() const { return console_.Lines(); }

  // Set in a fixture's constructor to run an application object (with its game-object factory)
  // in place of a bare engine object.
  bool asApplication = false;
  // Set in a fixture's constructor to draw on this device in place of the desktop's.
  std::shared_ptr<platform::GraphicsDevice> graphics;
  std::unique_ptr<OrrinFramework::CEngine> engine;
  VELA_Impl* vela = nullptr;
  TempFolder folder;

 private:
  void Push(SDL_Event event);

  std::shared_ptr<platform::GraphicsDevice> device_;
  std::shared_ptr<WarpRecordingWindow> window_;
  std::function<void()> endScene_;
  uint32_t windowId_ = 0;
  RecordingConsole console_;
  std::vector<uint32_t> screen_;
  bool screenRead_ = false;
};

}  // namespace testsupport
