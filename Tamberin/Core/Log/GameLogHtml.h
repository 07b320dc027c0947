// The pieces "Log.html" is made of: the head, a run's start-up block describing the machine, one
// table row per entry and the closing text, plus the rule that picks which lines of an earlier
// file are carried into the next one.
#pragma once

#include <ctime>
#include <string>

namespace Tamberin {

// What the start-up block says about the machine.
struct SSystemInfo {
  std::string computerName;
  std::string os;
  std::string language;
  std::string processor;
  std::string video;
  std::string memory;
};

// The probes of the running machine.
SSystemInfo ProbeSystemInfo();

const std::string& GameLogHead();
const std::string& GameLogClosing();
// The start-up block of a run that began at `start`; the machine's texts are escaped.
std::string GameLogStartupBlock(const std::tm& start, const SSystemInfo& info);
// One entry row; the text (a level mark and the message) is written as it is.
std::string GameLogRow(const std::tm& time, const std::string& text);
// The lines of an earlier log kept in the next one: at most the last five runs, the oldest from
// its computer-name row on; nothing from a file that holds no run.
std::string GameLogCarriedLines(const std::string& earlier);

// Outside text made safe to stand in the log: '<', '>', '&' and '"' become entities.
std::string EscapeHtml(const std::string& text);

}  // namespace Tamberin
