// The in-game command console: up to 25 output lines over an input line at the top of the
// screen. What the user enters goes to the Lua function "ProcessConsoleCommand" and its answer
// is printed; Tab completes registered command names (or asks "GetAutocompletion"); Up and Down
// walk the history of entered commands, which lives in "ConsoleHistory.txt" in the data folder.
// The script host prints Lua errors here, and a script can stop until the user answers "y"
// (BlockExecution runs the engine's loop nested meanwhile).
#pragma once

extern "C" {
#include <lua.h>
}

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Tamberin/Core/Elements/CElement.h"
#include "engine/Interface/velaTypes.h"

namespace Tamberin {

class CScriptManager;

class CConsole : public CElement {
 public:
  static constexpr size_t kMaxOutputLines = 25;
  // Longer input is cut: the line is one screen wide and commands are short.
  static constexpr size_t kMaxInputLength = 1024;

  // The process's console, made on first use with the history of the engine's data folder and
  // published to Lua as "Console"; it then calls "RegisterConsoleCommands".
  static CConsole* Instance();
  // Lets go of the process's console, which writes its history, and takes "Console" from the
  // scripts; the next Instance makes a new one. The engine object does so when it ends, for the
  // console was made with its data folder.
  static void ReleaseInstance();

  // Reads the history file when it exists; an empty name keeps no history file. Commands run on
  // the given script host, or on the process's when it is null.
  CConsole(const std::string& historyFile, CScriptManager* host);
  // Writes the history file.
  ~CConsole() override;

  // Takes every queued engine input event; key-downs edit the input line.
  void Update(float dt) override;
  // A translucent band across the top of the screen with the output lines in green, the oldest
  // just above the input line, in "SystemFont".
  void Render(int frame) override;
  // Clears frozen and empties the input line.
  virtual void Activate();
  // Visible and active.
  void Show();

  // Keeps the newest 25 lines.
  void AddLine(const std::string& text);
  void Log(const std::string& text) { AddLine(text); }
  void RegisterCommand(const std::string& name);
  void ClearHistory();
  // Executes each line that is not empty and does not begin with ';'. False, with an "Error: "
  // line, when the file cannot be read.
  bool RunFile(const std::string& path);
  // Called from a script: returns once the user has entered "y".
  void BlockExecution(lua_State* L);
  void SetHeight(uint32_t pixels) { height_ = pixels; }

  // True when the key was consumed; the caller then takes no character from the event.
  bool HandleKey(const velaInputRecord& event);
  void HandleChar(int character);
  void ExecuteCommand(const std::string& command);
  void Autocomplete();

  const std::string& GetInput() const { return input_; }
  const std::deque<std::string>& GetOutput() const { return output_; }
  const std::vector<std::string>& GetHistory() const { return history_; }
  int32_t GetHistoryPosition() const { return historyPosition_; }
  bool IsBlocked() const { return blocked_; }
  uint32_t GetHeight() const { return height_; }

 private:
  CScriptManager& Host() const;
  void ReadHistory();
  void WriteHistory() const;
  void Append(const std::string& text);
  // The frame function while a script is blocked.
  static bool BlockedFrame();

  bool blocked_ = false;
  std::string input_;
  std::string typed_;
  std::vector<std::string> history_;
  std::deque<std::string> output_;
  std::vector<std::string> commands_;
  int32_t historyPosition_ = 0;
  uint32_t height_ = 100;
  std::string historyFile_;
  CScriptManager* host_;
  // The console whose BlockExecution runs the engine's loop.
  static CConsole* blocking_;
};

// AddLine on the process's console.
void ConsoleLog(const std::string& text);
// Makes the process's console visible and active.
void ShowConsole();

}  // namespace Tamberin
