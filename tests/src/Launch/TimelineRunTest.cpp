// The real program's timeline (GAME_TIMELINE) over the loading benchmark's own episode, stopped
// just after the level opens: its events once each and in order, the images read before the logo
// frame and while the level opened, named as they are on disk; and a timeline that cannot be
// written stops the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "GameRun.h"

namespace {

using testsupport::GameRun;
using testsupport::GameRunOptions;

struct Event {
  std::string name;
  double ms = 0.0;
  std::string detail;
};

std::vector<Event> ReadTimeline(const std::string& path) {
  std::vector<Event> events;
  std::istringstream in(testsupport::ReadBytes(path));
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    Event event;
    fields >> event.name >> event.ms;
    std::getline(fields >> std::ws, event.detail);
    events.push_back(event);
  }
  return events;
}

// The images read from `from` to `to`, by file name.
std::vector<std::string> ImagesBetween(const std::vector<Event>& events, double from, double to) {
  std::vector<std::string> names;
  for (const Event& event : events)
    if (event.name == "image" && event.ms >= from && event.ms <= to)
      names.push_back(std::filesystem::path(event.detail).filename().string());
  return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(TimelineRun, EventsInOrderAndTheImagesReadOnTheWay) {
  GameRun run;
  GameRunOptions options;
  options.input = testsupport::ReadBytes(GameRunOptions::ContentRoot() + "/bench/load/episode.input");
  ASSERT_FALSE(options.input.empty());
  options.maxFrames = 540;  // the click on "Play" ends at 527
  const std::string timeline = run.Scratch() / "timeline.txt";
  options.environment["GAME_TIMELINE"] = timeline;
  ASSERT_EQ(2, run.Run(options)) << run.ErrorOutput();

  const std::vector<Event> events = ReadTimeline(timeline);
  std::map<std::string, std::vector<double>> times;
  for (const Event& event : events) {
    times[event.name].push_back(event.ms);
    if (event.name == "image") {
      EXPECT_TRUE(std::filesystem::exists(event.detail)) << event.detail;
    }
  }
  for (const char* once : {"logo", "play", "level", "peak"}) ASSERT_EQ(1u, times[once].size()) << once;
  const double logo = times["logo"][0], play = times["play"][0], level = times["level"][0];
  EXPECT_LT(0.0, logo);
  EXPECT_LT(logo, play);
  EXPECT_LT(play, level);
  EXPECT_EQ("peak", events.back().name);
  EXPECT_LE(level, events.back().ms);
  EXPECT_LT(10000.0, std::stod(events.back().detail)) << "kilobytes";

  const std::vector<std::string> startUp = ImagesBetween(events, 0.0, logo);
  EXPECT_TRUE(Holds(startUp, "logo.png"));
  EXPECT_TRUE(Holds(startUp, "buttons.png")) << "the start-up resource group";
  const std::vector<std::string> opening = ImagesBetween(events, play, level);
  EXPECT_TRUE(Holds(opening, "room.png"));
  EXPECT_TRUE(Holds(opening, "key.png"));
  EXPECT_FALSE(Holds(opening, "logo.png"));
}

TEST(TimelineRun, AFileThatCannotBeWrittenStopsTheStart) {
  GameRun run;
  GameRunOptions options;
  options.maxFrames = 10;
  options.environment["GAME_TIMELINE"] = run.Scratch() / "no/such/folder/timeline.txt";
  EXPECT_EQ(1, run.Run(options));
  EXPECT_NE(std::string::npos, run.ErrorOutput().find("GAME_TIMELINE")) << run.ErrorOutput();
}

}  // namespace
