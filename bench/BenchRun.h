// What both benchmark programs share around their drawing: the command line (--frames N,
// --warmup N, --dump FILE), the frame clock, the dump of frame 0 and the closing line that
// bench/run-bench.sh reads. A frame is timed from the end of the previous one, so it covers
// everything a game pays: building the frame, drawing, waiting for the pixels and presenting.
#pragma once

#include <chrono>
#include <string>
#include <vector>

class BenchRun {
 public:
  // False (after printing the usage) when the command line is not understood.
  bool Parse(int argc, char** argv);
  // Frames to draw: warm-up first, then the timed ones.
  int TotalFrames() const { return warmup_ + frames_; }
  // Called once a frame is presented and its pixels are in the window. After frame 0 the window's
  // pixels go to the dump file (raw RGBA, rows top-down); false when that fails.
  bool EndFrame(int frame, int width, int height);
  // Prints "<name>: median <ms> ms per frame (...)".
  void Report(const char* name, size_t quads) const;

 private:
  int frames_ = 300;
  int warmup_ = 20;
  std::string dump_;
  std::vector<double> times_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};
