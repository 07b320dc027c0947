#include "Tamberin/Core/Script/CConsole.h"

#include <algorithm>
#include <boost/algorithm/string/trim.hpp>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Script/CPointer.h"
#include "Tamberin/Core/Resources/CResourceManager.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Core/Utils/StringUtils.h"
#include "engine/Drawing/Geometry.h"
#include "engine/Interface/VELA.h"
#include "engine/Interface/velaEngineRef.h"
#include "engine/Drawing/velaFont.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "platform/VirtualKeys.h"
#include "platform/WholeFile.h"

namespace Tamberin {

namespace {

// A history or command file larger than this is not one the console wrote or a person typed.
constexpr uintmax_t kMaxFileBytes = uintmax_t(1) << 20;
constexpr int kKeyV = 86;

// Space to '}': '~' shares its key with the one that types nothing.
bool Accepted(int c) { return c >= 32 && c <= 125; }

// The whole of a regular file of at most kMaxFileBytes; on failure the reason. Anything else
// (a pipe, a device) is refused before it is opened, which could wait for ever.
bool ReadSmallFile(const std::string& path, std::string* text, std::string* error) {
  const std::string resolved = platform::ResolvePath(path);
  std::error_code statusError;
  const auto type = std::filesystem::status(resolved, statusError).type();
  if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found && !statusError) {
    *error = "Not a regular file";
    return false;
  }
  std::ifstream file(resolved, std::ios::binary);
  if (!file) {
    *error = std::strerror(errno);
    return false;
  }
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0 || uintmax_t(size) > kMaxFileBytes) {
    *error = "File too large";
    return false;
  }
  file.seekg(0);
  text->resize(size_t(size));
  if (!file.read(text->data(), size)) {
    *error = "Read error";
    return false;
  }
  return true;
}

// Room for the longest position line the console writes: a 32-bit number and a line feed.
constexpr size_t kPositionLineBytes = 12;

// The history position: an optional sign and digits after optional white space. Numbers of any
// length read, held within the 64-bit range; the caller clamps them to the history.
bool ReadPosition(std::istream& stream, int64_t* position) {
  stream >> std::ws;
  const bool negative = stream.peek() == '-';
  if (negative || stream.peek() == '+') stream.get();
  bool digits = false;
  int64_t value = 0;
  while (std::isdigit(stream.peek())) {
    const int digit = stream.get() - '0';
    value = value > (INT64_MAX - digit) / 10 ? INT64_MAX : value * 10 + digit;
    digits = true;
  }
  *position = negative ? -value : value;
  return digits;
}

// Raw: a guard on the globals table must not fail the question.
bool GlobalIsFunction(CScriptManager& host, const char* name) {
  bool function = false;
  host.Protected([&](lua_State* L) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
    function = lua_isfunction(L, -1);
  });
  return function;
}

}  // namespace

CConsole* CConsole::blocking_ = nullptr;

namespace {

// Let go when the engine object or else the process ends, which writes the history.
CPointer<CConsole>& ProcessConsole() {
  static CPointer<CConsole> console;
  return console;
}

}  // namespace

CConsole* CConsole::Instance() {
  CScriptManager* host = CScriptManager::Instance();
  CPointer<CConsole>& console = ProcessConsole();
  if (console) return console.Get();
  OrrinFramework::CEngine* engine = OrrinFramework::GetEngine();
  console = new CConsole(engine ? engine->GetDataFolder() + "ConsoleHistory.txt" : "", nullptr);
  console->SetZOrder(1000);
  console->SetFrozen(true);
  console->SetVisible(false);
  // Published before any Lua runs: an error reported from here finds this console.
  host->SetGlobal("Console", console.Get());
  // Scripts that lack it get the error of a failed call, reported into this console.
  host->CallFunction("RegisterConsoleCommands");
  return console.Get();
}

void CConsole::ReleaseInstance() {
  CPointer<CConsole>& console = ProcessConsole();
  if (!console) return;
  if (CScriptManager* host = CScriptManager::Existing()) host->ClearGlobal("Console");
  console = nullptr;
}

CConsole::CConsole(const std::string& historyFile, CScriptManager* host) : historyFile_(historyFile), host_(host) {
  SetName("app_console");
  ReadHistory();
}

CConsole::~CConsole() { WriteHistory(); }

CScriptManager& CConsole::Host() const { return host_ ? *host_ : *CScriptManager::Instance(); }

void CConsole::ReadHistory() {
  if (historyFile_.empty() || !platform::PathExists(historyFile_)) return;
  std::string text, error;
  int64_t position = 0;
  std::istringstream stream;
  if (ReadSmallFile(historyFile_, &text, &error)) {
    stream.str(text);
    if (!ReadPosition(stream, &position)) error = "no history position";
  }
  if (!error.empty()) {
    const std::string path = platform::ResolvePath(historyFile_);
    std::error_code renameError;
    std::filesystem::rename(path, path + ".bad", renameError);
    CGameLog::Instance().Warning("The console history " + path + " is set aside as .bad: " + error);
    return;
  }
  stream.get();
  for (std::string line; std::getline(stream, line);) history_.push_back(line);
  historyPosition_ = int32_t(std::clamp<int64_t>(position, 0, int64_t(history_.size())));
}

void CConsole::WriteHistory() const {
  if (historyFile_.empty()) return;
  // The newest entries that fit, with the position line, into a file the next start reads.
  size_t first = history_.size();
  size_t bytes = kPositionLineBytes;
  while (first > 0 && bytes + history_[first - 1].size() + 1 <= kMaxFileBytes) bytes += history_[--first].size() + 1;
  const int64_t position = std::clamp<int64_t>(int64_t(historyPosition_) - int64_t(first), 0,
                                               int64_t(history_.size() - first));
  std::string text = std::to_string(position) + "\n";
  for (size_t i = first; i < history_.size(); ++i) text += history_[i] + "\n";
  std::string error;
  platform::WriteWholeFile(historyFile_, text, &error);
}

void CConsole::Update(float) {
  velaEngineRef vela;
  velaInputRecord event;
  while (vela->Input_PollEvent(&event))
    if (event.type == INPUT_KEYDOWN && !HandleKey(event)) HandleChar(event.chr);
}

void CConsole::Render(int) {
  const CResourceManager::FontPointer handle = CResourceManager::GetInstance().GetFont("SystemFont", true);
  velaFont* font = handle.Get();
  if (!font) return;
  const float height = float(height_);
  FillRectangle(0.0f, 0.0f, 1024.0f, height + font->GetHeight());
  // The font is shared: what is changed here is put back.
  const float scale = font->GetScale();
  const uint32_t color = font->GetTextColor();
  font->SetScale(0.7f);
  font->SetTextColor(0xFF00CC00);
  float k = 1.0f;
  for (const std::string& line : output_) {
    font->DrawFormat(GetX() + 10.0f, GetY() + height - font->GetHeight() * 0.7f * k, VELATEXT_LEFT, "%s", line.c_str());
    k += 1.0f;
  }
  font->SetTextColor(0xFFFFFFFF);
  font->SetScale(0.9f);
  font->DrawFormat(GetX() + 10.0f, GetY() + height, VELATEXT_LEFT, "> %s_", input_.c_str());
  font->SetScale(scale);
  font->SetTextColor(color);
}

void CConsole::Activate() {
  SetFrozen(false);
  input_.clear();
}

void CConsole::Show() {
  SetVisible(true);
  Activate();
}

void CConsole::AddLine(const std::string& text) {
  output_.push_back(text);
  if (output_.size() > kMaxOutputLines) output_.pop_front();
}

void CConsole::RegisterCommand(const std::string& name) {
  if (std::find(commands_.begin(), commands_.end(), name) == commands_.end()) commands_.push_back(name);
}

void CConsole::ClearHistory() {
  history_.clear();
  historyPosition_ = 0;
}

bool CConsole::HandleKey(const velaInputRecord& event) {
  const int32_t entries = int32_t(history_.size());
  switch (event.key) {
    case platform::VK_TAB:
      Autocomplete();
      return true;
    case platform::VK_UP:
      if (historyPosition_ > 0) input_ = history_[--historyPosition_];
      return true;
    case platform::VK_DOWN:
      if (++historyPosition_ >= entries) {
        historyPosition_ = entries;
        input_.clear();
      } else {
        input_ = history_[historyPosition_];
      }
      return true;
    case kKeyV:
      if (!(event.flags & INPUT_CTRL)) return false;
      if (platform::ClipboardHasText()) Append(platform::ClipboardText());
      return true;
    case platform::VK_OEM_3:
      return true;
    default:
      return false;
  }
}

void CConsole::HandleChar(int character) {
  if (character == 8) {
    if (!input_.empty()) input_.pop_back();
    typed_ = input_;
  } else if (character == 13) {
    ExecuteCommand(boost::algorithm::trim_copy(input_));
    input_.clear();
    typed_.clear();
  } else if (Accepted(character)) {
    Append(std::string(1, char(character)));
    typed_ = input_;
  }
}

void CConsole::Append(const std::string& text) {
  for (char c : text) {
    if (input_.size() >= kMaxInputLength) return;
    if (Accepted(static_cast<unsigned char>(c))) input_ += c;
  }
}

void CConsole::ExecuteCommand(const std::string& command) {
  if (blocked_) {
    if (command == "y") blocked_ = false;
    return;
  }
  if (command.empty()) return;
  if (history_.empty() || history_.back() != command) history_.push_back(command);
  historyPosition_ = int32_t(history_.size());
  const std::string answer = Host().CallFunctionForString("ProcessConsoleCommand", command);
  if (!answer.empty()) AddLine(answer);
}

void CConsole::Autocomplete() {
  if (input_.empty()) return;
  std::vector<std::string> matches;
  for (const std::string& command : commands_)
    if (command.compare(0, typed_.size(), typed_) == 0) matches.push_back(command);
  if (!matches.empty()) {
    const std::string word = ExplodeString(" ", input_).front();
    const auto at = std::find(matches.begin(), matches.end(), word);
    input_ = (at != matches.end() && at + 1 != matches.end() ? *(at + 1) : matches.front()) + " ";
    return;
  }
  if (GlobalIsFunction(Host(), "GetAutocompletion"))
    input_ = Host().CallFunctionForString("GetAutocompletion", typed_, input_);
}

bool CConsole::RunFile(const std::string& path) {
  std::string text, error;
  if (!ReadSmallFile(path, &text, &error)) {
    AddLine("Error: " + error);
    return false;
  }
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    // Files written on Windows end their lines with a carriage return as well.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != ';') ExecuteCommand(line);
  }
  return true;
}

void CConsole::BlockExecution(lua_State* L) {
  lua_Debug caller{};
  std::string source = "?";
  if (lua_getstack(L, 1, &caller) && lua_getinfo(L, "Sl", &caller)) source = caller.source;
  AddLine("Script execution blocked at " + source + " line: " + std::to_string(caller.currentline) + ". Continue?");
  // A block already waiting (this call came from inside its loop) still waits after this one.
  const bool outerBlocked = blocked_;
  blocked_ = true;
  Show();

  velaEngineRef vela;
  CConsole* const outer = blocking_;
  blocking_ = this;
  const velaCallback saved = vela->State_GetFunc(velaFunc_Frame);
  vela->State_SetFunc(velaFunc_Frame, &BlockedFrame);
  vela->System_Start();
  // Ended by a "y", or by the program quitting (the script goes on all the same): either way the
  // frame function this call found comes back.
  vela->State_SetFunc(velaFunc_Frame, saved);
  blocked_ = outerBlocked;
  blocking_ = outer;
}

bool CConsole::BlockedFrame() {
  CConsole* const console = blocking_;
  velaEngineRef vela;
  console->Update(vela->Timer_FrameDelta());
  return !console->blocked_;
}

void ConsoleLog(const std::string& text) { CConsole::Instance()->AddLine(text); }

void ShowConsole() { CConsole::Instance()->Show(); }

}  // namespace Tamberin
