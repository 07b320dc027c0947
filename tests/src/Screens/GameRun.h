// The real program run headless on the committed content, as a player would: offscreen video, a
// null audio device, a fixed frame time and scripted input, in a data folder of its own that
// successive runs share. What it leaves there (the HTML log, screenshots, the profiles) is read
// back for the checks.
#pragma once

#include <cstdint>
#include <string>

#include "TempFolder.h"

namespace testsupport {

class GameRun {
 public:
  // The program's exit status (-1 when it could not be run or did not exit normally).
  // `input` is the text of the input file; `screenshots` the frame list of GAME_SCREENSHOT_AT.
  int Run(const std::string& input, const std::string& screenshots, int maxFrames);

  // The data folder the program writes into, ending with a separator.
  std::string DataFolder() const;
  // What the last run added to the HTML log (which keeps earlier runs), without the markup.
  std::string LogText() const;
  // The pixel of a saved screenshot as 0xRRGGBB; 0xFF000000 when the picture is missing.
  uint32_t Pixel(int frame, int x, int y) const;

 private:
  TempFolder home_;
};

}  // namespace testsupport
