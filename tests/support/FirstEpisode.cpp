#include "FirstEpisode.h"

#include "GameInput.h"

namespace testsupport {

namespace {

std::string Input() {
  std::string input = FirstEpisode::StartUp() + Key(FirstEpisode::kLoadingKey, 32, "32") + Key(440, 65, "A") +
                      Key(443, 78, "n") + Key(446, 78, "n") + Key(450, 13, "13") + Click(FirstEpisode::kPlay, 512, 440);
  // The coin's place while the coin is in the chest, cup1, the hint, the key, its icon beside the
  // panel, the chest, cup2, and the coin, found 20 frames after cup2, long before cup2 arrives.
  const std::pair<int, std::pair<int, int>> clicks[] = {
      {20, {300, 612}}, {40, {430, 442}}, {200, {960, 720}}, {240, {880, 570}},
      {280, {60, 620}}, {320, {170, 560}}, {360, {200, 224}}, {380, {300, 612}}};
  for (const auto& [frame, at] : clicks) input += Click(FirstEpisode::kLevel + frame, at.first, at.second);
  return input + Key(FirstEpisode::kComicKey, 32, "32");
}

std::string Screenshots() {
  std::string frames;
  for (const int frame : {FirstEpisode::kLogoShot, FirstEpisode::kIntroShot, FirstEpisode::kHalfLoadedShot,
                          FirstEpisode::kFloorShot, FirstEpisode::kTableShot, FirstEpisode::kCoinShot,
                          FirstEpisode::kStruckShot, FirstEpisode::kComicShot, FirstEpisode::kComicKey - 1,
                          FirstEpisode::kComicKey, FirstEpisode::kCreditsShot, FirstEpisode::kLastFrame,
                          FirstEpisode::kLastFrame + 1})
    frames += std::to_string(frame) + ",";
  for (int frame = FirstEpisode::kComicStart - FirstEpisode::kEndWindow;
       frame <= FirstEpisode::kComicStart + FirstEpisode::kEndWindow; ++frame)
    frames += std::to_string(frame) + ",";
  frames.pop_back();
  return frames;
}

struct Played {
  GameRun run;
  int status;
  // A second more than the credits need: a comic that ran its whole 6 s would reach the limit.
  Played() : status(run.Run(Input(), Screenshots(), FirstEpisode::kLastFrame + 60)) {}
};

const Played& Episode() {
  static const Played played;
  return played;
}

}  // namespace

std::string FirstEpisode::StartUp() { return Key(kIntroKey, 32, "32") + Key(kPromptKey, 32, "32"); }

const GameRun& FirstEpisode::Run() { return Episode().run; }

int FirstEpisode::ExitStatus() { return Episode().status; }

}  // namespace testsupport
