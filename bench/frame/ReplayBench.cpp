// The floor for the level frame: a frame recorded from the game (GAME_RECORD_FRAME) drawn again and
// again by FrameReplay straight into a window of the game's size, made as the game makes its window.
// Each frame ends as the game's does: glFinish, then present. Frame 0 is checked against the
// picture the game's frame ended with (every byte within 1/255).
// Usage: vela_bench_replay RECORD [--frames N] [--warmup N] [--dump FILE]
#include <SDL.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchRun.h"
#include "FrameReplay.h"
#include "ReplayWindow.h"
#include "platform/FrameRecord.h"

namespace {

// Milliseconds of processor time this thread has used.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

int Replay(const platform::FrameRecord& record, BenchRun& run, SDL_Window* window) {
  FrameReplay replay;
  std::string error;
  if (!replay.Prepare(record, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::vector<double> processor;
  double last = ThreadMilliseconds();
  for (int frame = 0; frame < run.TotalFrames(); ++frame) {
    replay.DrawFrame();
    glFinish();
    if (frame == 0) {
      size_t differing = 0;
      int worst = 0;
      FrameReplay::Compare(replay.ReadPixels(), record.result, &differing, &worst);
      std::printf("frame 0 against the game's: %zu bytes differ, by at most %d/255\n", differing, worst);
      if (worst > 1) return 1;
    }
    SDL_GL_SwapWindow(window);
    if (!run.EndFrame(frame, record.width, record.height)) return 1;
    const double now = ThreadMilliseconds();
    processor.push_back(now - last);
    last = now;
  }
  size_t draws = 0;
  for (const platform::FrameRecord::Command& command : record.commands) draws += command.clear ? 0 : 1;
  run.Report("replay", draws);
  std::sort(processor.begin(), processor.end());
  std::printf("replay main thread: median %.3f ms of processor time a frame\n", processor[processor.size() / 2]);
  replay.Release();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: %s RECORD [--frames N] [--warmup N] [--dump FILE]\n", argv[0]);
    return 2;
  }
  std::vector<char*> rest = {argv[0]};
  rest.insert(rest.end(), argv + 2, argv + argc);
  BenchRun run;
  if (!run.Parse(int(rest.size()), rest.data())) return 2;
  platform::FrameRecord record;
  std::string error;
  if (!record.Load(argv[1], &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  int result = 1;
  {
    ReplayWindow window(record.width, record.height);
    if (window.Window()) {
      SDL_GL_SetSwapInterval(0);
      result = Replay(record, run, window.Window());
    } else {
      std::fprintf(stderr, "%s\n", SDL_GetError());
    }
  }
  SDL_Quit();
  return result;
}
