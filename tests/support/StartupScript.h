// The real program on the committed content with a start-up script of the test's own, and what
// its runs leave to read: the entries of the log, the player's progress at the next start, the
// sanitizers' reports.
#pragma once

#include <string>
#include <vector>

#include "GameRun.h"
#include "TempFolder.h"

namespace testsupport {

// The committed content linked into a folder of its own, all but the start-up script, which the
// test writes.
class OwnStartupScript {
 public:
  OwnStartupScript();
  std::string Root() const { return folder_.Path(); }
  // A run of the game on this content that ends after that many frames.
  GameRunOptions Options(int maxFrames) const;

 private:
  TempFolder folder_;
};

// The committed start-up script with more of the test's own after it.
std::string StartupScriptWith(const std::string& more);
// A start-up that runs the chunk once the committed one has started the game.
void StartThen(const OwnStartupScript& content, const std::string& chunk);

// Ann, the current player, with "p1" saved as her progress.
extern const std::string kAnnAtP1;
// The current player's progress as the next start reads it.
std::string ProgressAtTheNextStart(GameRun& run, const OwnStartupScript& content);

// How many entries begin with the prefix and hold the part.
int Count(const std::vector<std::string>& entries, const std::string& prefix, const std::string& part);
// The entry that begins with the text; empty when there is none.
std::string EntryStartingWith(const std::vector<std::string>& entries, const std::string& text);
// The run's error output holds a sanitizer's report.
bool SanitizerReported(const std::string& errors);

}  // namespace testsupport
