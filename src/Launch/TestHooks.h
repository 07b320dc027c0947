// What the environment asks of a test run, off unless set:
//   GAME_FIXED_DT       seconds each frame lasts, whatever the machine's speed; the sound plays
//                       by the same clock, on a device that mixes exactly each frame's samples
//   GAME_SEED           the random seed once start-up is done
//   GAME_INPUT          a file of scripted input (see InputScript.h)
//   GAME_SCREENSHOT_AT  frame numbers, separated by commas, whose picture is saved as
//                       "frame<number>.bmp" into the data folder
//   GAME_MAX_FRAMES     frames to run at most; a run that stops there exits with status 2
//   GAME_DESKTOP_SIZE   "<width>x<height>": the desktop size the window is measured against
//   GAME_NONINTERACTIVE message boxes go to the HTML log and the error stream, never waiting
//   GAME_TIMELINE       a file the start-up's and the level opening's times go to (see Timeline.h)
//   GAME_RECORD_FRAME   "<frame>:<file>": that frame's draws, textures and picture saved as a frame
//                       record (see platform/FrameRecord.h)
//   GAME_FRAME_TIMES    a file that gets a line "<frame> <milliseconds> <main thread milliseconds>"
//                       as each frame ends: the time since the previous frame ended, and the
//                       processor time the main thread used in it
// Frames are counted from 1 as the main loop draws them.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "src/Launch/FrameHooks.h"
#include "src/Launch/InputScript.h"
#include "src/Launch/Timeline.h"

class VELA_Impl;

namespace Tamberin {

class HookWindow;

class TestHooks {
 public:
  // Reads the variables (and the input file); false with the reason when one cannot be used.
  bool ReadEnvironment(std::string* error);

  // Before the engine starts: puts the fixed clock and the hook window in place and takes over
  // message boxes as asked.
  void Install(VELA_Impl& vela);
  // Once start-up is done, before the main loop: seeds the random numbers and starts counting
  // frames.
  void Start(VELA_Impl& vela, const std::string& dataFolder);
  // The run ended because it used its frames.
  bool FrameLimitReached() const { return limitReached_; }

 private:
  // The clock of fixed steps, with the default sound device played by it.
  static std::shared_ptr<platform::Clock> MakeFixedStepClock(uint32_t step);
  static bool RenderThunk();
  void BeforeRender();
  void AfterRender();

  float fixedDt_ = 0.0f;
  bool seeded_ = false;
  unsigned seed_ = 0;
  std::vector<SScriptedInput> input_;
  std::set<int> screenshots_;
  int maxFrames_ = 0;
  int desktopWidth_ = 0;
  int desktopHeight_ = 0;
  bool nonInteractive_ = false;
  Timeline timeline_;
  FrameHooks frameHooks_;

  std::shared_ptr<HookWindow> window_;
  VELA_Impl* vela_ = nullptr;
  std::string dataFolder_;
  int frames_ = 0;
  bool limitReached_ = false;
};

}  // namespace Tamberin
