// The first start of the real program from an empty data folder through the whole demo, as one
// player plays it: the logo, the intro ended by a key, the loading screen (a key while it fills is
// ignored, one after its prompt ends it), "Ann" typed, the menu's Play, the level played to its
// end, the comic skipped by a key, and the credits until the program ends by itself. The run is
// made once per test program, by the first test that asks for it; tests read what it left and
// start later runs from a copy of its data folder.
#pragma once

#include <string>

#include "GameRun.h"

namespace testsupport {

// The program's clock counts whole milliseconds, so a frame of 1/60 s lasts 17 ms.
constexpr float kFrameTime = 0.017f;

// Frames after the one a screen is made in (its first update is in the next) until it has run
// `seconds`.
constexpr int Frames(float seconds) {
  const int frames = int(seconds / kFrameTime);
  return float(frames) * kFrameTime < seconds ? frames + 1 : frames;
}

class FirstEpisode {
 public:
  // The logo lasts 2 s; the intro it makes way for starts at frame 122 and a key at 230 ends it;
  // the loading screen counts from frame 232 and shows its prompt at 406.
  static constexpr int kIntroKey = 230, kLoadingKey = 331, kPromptKey = 420;
  // The menu's Play; the level is loaded at 525 and its clicks count from 530.
  static constexpr int kPlay = 520, kLevel = 530;
  // The coin, clicked at kLevel + 385, reaches the panel and ends the level in this frame: the
  // comic is made in it, and it is the first frame without the room. Found again by the pictures
  // kComicStart - kEndWindow .. kComicStart + kEndWindow.
  static constexpr int kComicStart = 1025, kEndWindow = 4;
  // A key 3 s into the comic skips it; the credits are made in the same frame and the program
  // ends 10 s later.
  static constexpr int kComicKey = kComicStart + Frames(3);
  static constexpr int kLastFrame = kComicKey + Frames(10);

  // The pictures the checks look at, besides the window round the level's end.
  static constexpr int kLogoShot = 60, kIntroShot = 212, kHalfLoadedShot = 320;
  static constexpr int kFloorShot = 560, kTableShot = 830, kCoinShot = 870, kStruckShot = 1010;
  static constexpr int kComicShot = kComicStart + Frames(2), kCreditsShot = kComicKey + Frames(2);

  // Past the logo, the intro and the loading screen: how later starts begin too.
  static std::string StartUp();
  // The run, made on first use.
  static const GameRun& Run();
  static int ExitStatus();
};

}  // namespace testsupport
