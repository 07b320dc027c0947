// Core/Log/: the HTML log and the markup of Lua errors in it. Depends on platform/ and on App/
// (the data folder the engine object found).
//
// The human-readable log "Log.html" in the player's data folder. Each start of the program writes
// a fresh head, carries the last few runs of the earlier file forward, describes the machine and
// then adds one table row per entry in four levels: Info (black), Debug (green), Error (red) and
// Warning (blue). Every entry opens, writes and closes the file, so it is a whole HTML document
// after each one, even when the program dies.
//
// Text from outside (script errors and log calls, file and player names) goes through the four
// level operations and is escaped; the program's own markup goes through WriteHtml. Entries may
// come from any thread.
#pragma once

#include <ctime>
#include <functional>
#include <mutex>
#include <string>

#include "Tamberin/Core/Log/GameLogHtml.h"

namespace Tamberin {

class CGameLog {
 public:
  enum class ELevel { Info, Debug, Error, Warning };

  // Where the log takes the time of day and the machine description from.
  struct SSources {
    std::function<std::tm()> now;
    std::function<SSystemInfo()> probe;
  };

  // The process's log, on the local clock and the machine's probes.
  static CGameLog& Instance();

  // Tests make their own logs with a frozen clock and fixed probes.
  explicit CGameLog(SSources sources);
  CGameLog(const CGameLog&) = delete;
  CGameLog& operator=(const CGameLog&) = delete;

  // Sets the file's path and opens it; a disabled log writes again.
  void SetPath(const std::string& path);
  // Entries go nowhere from now on, until SetPath: a copy of the program that may not use its data
  // folder leaves the log found there as it is.
  void Disable();
  std::string GetPath() const;
  // Starts this run's file: the head, the carried runs of the file found there and the start-up
  // block, followed by the closing text.
  void Open();
  // Adds one row holding the text as it is, before the closing text. Without a path the log first
  // opens "Log.html" in the engine's data folder.
  void WriteEntry(const std::string& text);

  void Info(const std::string& text);
  void Debug(const std::string& text);
  void Error(const std::string& text);
  void Warning(const std::string& text);
  // The program's own markup, written unescaped.
  void WriteHtml(ELevel level, const std::string& markup);

 private:
  void OpenLocked();
  void WriteEntryLocked(const std::string& text);
  // Writes the row over the closing text; false when the file does not begin with the head and
  // end with the closing text.
  bool AppendRow(const std::string& row);
  // Writes the file anew: the head of this run, the rows of this run still found in the file, then
  // the row and the closing text.
  void Rebuild(const std::string& row);

  mutable std::mutex mutex_;
  SSources sources_;
  std::string path_;
  bool disabled_ = false;
  std::string header_;
  std::string closing_;
};

}  // namespace Tamberin
