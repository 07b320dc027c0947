// The real program run headless, as a player would: offscreen video, a null audio device, a fixed
// frame time, a desktop larger than the window, message boxes that never wait, and scripted input,
// with a per-user data folder of its own that successive runs of one GameRun share. What the
// program leaves there (the HTML log, its plain log, the settings, the profiles, screenshots) is
// read back for the checks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace testsupport {

struct GameRunOptions {
  // The text of the input file (see the program's input hooks); empty for none.
  std::string input;
  // Frame numbers, comma-separated, whose pictures are saved.
  std::string screenshots;
  // 0: no limit.
  int maxFrames = 0;
  // The content the program is told to use; empty leaves it to find its own.
  std::string contentRoot = ContentRoot();
  // Where the program starts; empty: the test's own working folder.
  std::string workingFolder;
  // Set on top of the defaults; an empty value removes the variable.
  std::map<std::string, std::string> environment;

  // The committed content.
  static std::string ContentRoot();
};

// Where a run is ended with SIGKILL, as a crash, a frozen machine's power-off or a player's kill -9
// would end it: the program and whatever it started, at once, with no code of its own running.
struct KillPoint {
  // Nothing happens before this file exists (the program makes it, from a script for instance);
  // empty: from the start.
  std::string afterFile;
  // Empty: the kill lands once the file is seen. Otherwise it lands as the program, the file being
  // there, is about to rename a file onto this path (as a save replacing a file whole does): the
  // rename never takes effect.
  std::string beforeReplacing;
};

// The log entries that hold the text, each from the text on, in order.
std::vector<std::string> Lines(const std::vector<std::string>& entries, const std::string& text);

class GameRun {
 public:
  // The program's exit status; -1 when it could not be run or did not exit by itself.
  int Run(const GameRunOptions& options);
  int Run(const std::string& input, const std::string& screenshots, int maxFrames);
  // Runs the program as Run does, in a process group of its own, and kills the group at the
  // point. True when the kill landed there; false when the program ended first (or could not be
  // run). With beforeReplacing the program runs traced, its leak check off: the sanitizer's leak
  // checker would have to trace it too.
  bool RunUntilKilled(const GameRunOptions& options, const KillPoint& point);

  // The data folder the program writes into, ending with a separator.
  std::string DataFolder() const;
  // A file of the data folder, whole; empty when missing.
  std::string ReadData(const std::string& name) const;
  // The HTML log with its markup taken out.
  std::string LogText() const;
  // The entries the last run wrote into the HTML log, as "Level: text", in order.
  std::vector<std::string> LastRunEntries() const;
  // What the program wrote to its error stream in the last run.
  const std::string& ErrorOutput() const { return errors_; }
  // The pixel of a saved screenshot as 0xRRGGBB; 0xFF000000 when the picture is missing.
  uint32_t Pixel(int frame, int x, int y) const;

  // A saved screenshot read once, for checks that look at many of its pixels.
  struct Picture {
    int width = 0, height = 0;
    // 0xRRGGBB, row by row from the top.
    std::vector<uint32_t> pixels;
    // 0xFF000000 outside the picture, or for a missing one.
    uint32_t At(int x, int y) const;
  };
  Picture Screenshot(int frame) const;
  // A folder of the test's own, removed with the runner.
  const TempFolder& Scratch() const { return home_; }

 private:
  // The program's environment; writes the input file.
  std::vector<std::string> Environment(const GameRunOptions& options) const;
  // Killed once point.afterFile is seen.
  bool RunWatched(const GameRunOptions& options, const KillPoint& point, const std::string& program, char** argv,
                  char** envp);
  // Traced, every rename stopped on entry and looked at.
  bool RunTraced(const GameRunOptions& options, const KillPoint& point, const std::string& program, char** argv,
                 char** envp);

  TempFolder home_;
  std::string errors_;
};

}  // namespace testsupport
