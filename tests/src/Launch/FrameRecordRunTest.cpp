// The frame hooks in the real program: a frame of the demo level recorded while cup1 flies to the
// panel, replayed here by the level frame's floor on the same kind of window, gives the game's very
// pixels; every frame's time is written out; a bad hook stops the start or is reported.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <sstream>

#include "FileBytes.h"
#include "FrameReplay.h"
#include "ReplayWindow.h"
#include "GameRun.h"
#include "ScopedEnv.h"
#include "platform/FrameRecord.h"

namespace {

// The level frame row's input: the demo level entered, cup1 clicked at frame 575.
constexpr int kFlying = 665;

std::string LevelInput() {
  return testsupport::ReadBytes(testsupport::GameRunOptions::ContentRoot() + "/bench/frame/level-input.txt");
}

// The record drawn once by the floor into a window of its size, made as the game makes its own:
// headless, as the game runs here. A window on the tests' display would lie over the others there.
std::vector<uint32_t> Replayed(const platform::FrameRecord& record, std::string* error) {
  std::vector<uint32_t> pixels;
  testsupport::ScopedEnv env;
  env.Set("SDL_VIDEODRIVER", "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return pixels;
  }
  {
    ReplayWindow window(record.width, record.height);
    if (window.Window()) {
      FrameReplay replay;
      if (replay.Prepare(record, error)) {
        replay.DrawFrame();
        glFinish();
        pixels = replay.ReadPixels();
      }
      replay.Release();
    } else {
      *error = SDL_GetError();
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return pixels;
}

TEST(FrameRecordRunTest, ARecordedFrameOfTheLevelReplaysToTheGamesPixels) {
  testsupport::GameRun game;
  testsupport::GameRunOptions options;
  options.input = LevelInput();
  options.maxFrames = kFlying + 1;
  const std::string path = game.Scratch() / "level.frame";
  const std::string times = game.Scratch() / "times.txt";
  options.environment = {{"GAME_RECORD_FRAME", std::to_string(kFlying) + ":" + path}, {"GAME_FRAME_TIMES", times}};
  ASSERT_EQ(2, game.Run(options)) << game.ErrorOutput();

  platform::FrameRecord record;
  std::string error;
  ASSERT_TRUE(record.Load(path, &error)) << error;
  EXPECT_EQ(1024, record.width);
  EXPECT_EQ(768, record.height);
  bool tail = false, textured = false;
  for (const platform::FrameRecord::Command& command : record.commands) {
    tail = tail || (!command.clear && command.draw.destination == platform::BlendFactor::One);
    textured = textured || (!command.clear && command.draw.texture[0] != 0);
  }
  EXPECT_TRUE(tail) << "the particle tail is drawn adding";
  EXPECT_TRUE(textured);

  const std::vector<uint32_t> pixels = Replayed(record, &error);
  ASSERT_FALSE(pixels.empty()) << error;
  size_t differing = 0;
  int worst = 0;
  FrameReplay::Compare(pixels, record.result, &differing, &worst);
  EXPECT_LE(worst, 1) << differing << " bytes differ";

  std::istringstream lines(testsupport::ReadBytes(times));
  int frame = 0, expected = 1;
  double milliseconds = 0.0, processor = 0.0;
  while (lines >> frame >> milliseconds >> processor) {
    EXPECT_EQ(expected++, frame);
    EXPECT_LE(0.0, milliseconds);
    EXPECT_LE(0.0, processor);
  }
  EXPECT_EQ(kFlying + 2, expected) << "one line a frame";
}

TEST(FrameRecordRunTest, ABadRecordingHookStopsTheStartOrIsReported) {
  for (const char* value : {"0:x", "12", "12:", "x:frame", "3x:frame"}) {
    testsupport::GameRun game;
    testsupport::GameRunOptions options;
    options.maxFrames = 5;
    options.environment = {{"GAME_RECORD_FRAME", value}};
    EXPECT_EQ(1, game.Run(options)) << value;
    EXPECT_NE(std::string::npos, game.ErrorOutput().find("GAME_RECORD_FRAME must read <frame>:<file>"))
        << game.ErrorOutput();
  }
  testsupport::GameRun game;
  testsupport::GameRunOptions options;
  options.maxFrames = 5;
  options.environment = {{"GAME_RECORD_FRAME", "3:" + (game.Scratch() / "missing/frame")}};
  EXPECT_EQ(2, game.Run(options));
  EXPECT_NE(std::string::npos, game.ErrorOutput().find("game: GAME_RECORD_FRAME: cannot write"))
      << game.ErrorOutput();
}

}  // namespace
