// GAME_TIMELINE=<file>: when a test run reached the points the loading benchmark (bench/load)
// measures, one line per event as it happens: "<event> <milliseconds since the process started>",
// some with a detail after another space. Times come from ProcessClock.h.
//   image <ms> <path>   a file with an image's extension was read: the disk path of the file
//   logo <ms>           the first frame with the logo screen current has been presented
//   play <ms>           when the scripted click that opened the level ended: its button release,
//                       which buttons act on, was handed out
//   level <ms>          the first frame with a level current has been presented
//   peak <ms> <kB>      as the run ends: the process's peak resident memory (getrusage's maxrss)
// logo, play and level come once each, in that order; play only when a scripted click came.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

class VELA_Impl;

namespace Tamberin {

class CScreenEx;
class HookWindow;

class Timeline {
 public:
  Timeline() = default;
  // Writes the peak line and closes the file.
  ~Timeline();
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;

  // False with the reason when the file cannot be made.
  bool Open(const std::string& path, std::string* error);
  bool IsOpen() const { return file_ != nullptr; }
  // Listens to the engine's file reads and the window's scripted clicks.
  void Install(VELA_Impl& vela, HookWindow& window);
  // After each frame's drawing, with the screen that was current.
  void FramePresented(const CScreenEx* current);

 private:
  void FileRead(const std::string& path);
  void Write(const char* event, double milliseconds, const std::string& detail = "");

  std::mutex mutex_;
  FILE* file_ = nullptr;
  double lastRelease_ = -1.0;
  bool logoSeen_ = false;
  bool levelSeen_ = false;
};

}  // namespace Tamberin
