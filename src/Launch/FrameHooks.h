// The test hooks about frames themselves (see TestHooks.h for the variables): one frame recorded
// through a recording device in front of the graphics device, and every frame's time written out.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/Services.h"

namespace platform {
class FrameRecordingDevice;
}

namespace Tamberin {

class FrameHooks {
 public:
  FrameHooks() = default;
  ~FrameHooks();
  FrameHooks(const FrameHooks&) = delete;
  FrameHooks& operator=(const FrameHooks&) = delete;

  // Reads GAME_RECORD_FRAME and GAME_FRAME_TIMES; false with the reason when one cannot be used.
  bool ReadEnvironment(std::string* error);
  // Before the engine starts: the recording device goes in front of the graphics device.
  void Install(platform::Services* services);
  // Around each frame's drawing; frames count from 1.
  void BeforeFrame(int frame);
  void AfterFrame(int frame);

 private:
  int recordFrame_ = 0;
  std::string recordPath_;
  std::shared_ptr<platform::FrameRecordingDevice> recorder_;
  FILE* times_ = nullptr;
  std::chrono::steady_clock::time_point last_;
  double lastProcessor_ = 0.0;
};

}  // namespace Tamberin
