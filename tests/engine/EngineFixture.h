// An engine on fake platform services: a clock that moves only when told, a window in memory,
// scripted machine facts, a graphics device that records what it is asked and a sound back end
// whose output is a loopback device, mixed only when a test renders it. Callbacks are plain
// functions, so tests hand in lambdas through trampolines.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Interface/VELA_Impl.h"
#include "platform/audio/OpenAlLoopbackDevice.h"
#include "platform/audio/OpenAlSoundBackEnd.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeSystem.h"
#include "platform/fake/FakeWindow.h"
#include "platform/fake/RecordingGraphicsDevice.h"

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets a callback state to run the given function.
  void OnFrame(std::function<bool()> frame);
  void OnRender(std::function<bool()> render);
  void OnExit(std::function<bool()> exit);
  void OnBeforeToggle(std::function<bool()> before);
  void OnAfterToggle(std::function<bool()> after);
  void OnFocusGain(std::function<bool()> gain);
  void OnFocusLost(std::function<bool()> lost);

  // Starts the engine with a log file in the temporary folder.
  void Initiate();
  std::vector<std::string> LogLines() const;
  std::string TempPath(const std::string& name) const { return folder_ + name; }

  platform::WindowMessage Message(platform::WindowMessageType type, int key = 0) const;

  VELA_Impl* vela = nullptr;
  std::shared_ptr<platform::FakeClock> clock;
  std::shared_ptr<platform::FakeWindow> window;
  std::shared_ptr<platform::FakeSystem> system;
  std::shared_ptr<platform::RecordingGraphicsDevice> graphics;
  std::shared_ptr<platform::OpenAlSoundBackEnd> sound;
  // Opened by the engine's sound start, at its sample rate.
  std::shared_ptr<platform::OpenAlLoopbackDevice> speakers;

 private:
  std::string folder_;
};
