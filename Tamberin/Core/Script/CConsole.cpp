#include "Tamberin/Core/Script/CConsole.h"

#include <algorithm>
#include <boost/algorithm/string/trim.hpp>
#include <cerrno>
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

// The whole of a file of at most kMaxFileBytes; on failure the reason.
bool ReadSmallFile(const std::string& path, std::string* text, std::string* error) {
  std::ifstream file(platform::ResolvePath(path), std::ios::binary);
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

bool GlobalIsFunction(CScriptManager& host, const char* name) {
  lua_State* L = host.GetState();
  lua_getglobal(L, name);
  const bool function = lua_isfunction(L, -1);
  lua_pop(L, 1);
  return function;
}

}  // namespace

CConsole* CConsole::blocking_ = nullptr;

CConsole* CConsole::Instance() {
  CScriptManager* host = CScriptManager::Instance();
  // Let go when the process ends, which writes the history.
  static CPointer<CConsole> console;
  if (console) return console.Get();
  OrrinFramework::CEngine* engine = OrrinFramework::GetEngine();
  console = new CConsole(engine ? engine->GetDataFolder() + "ConsoleHistory.txt" : "", nullptr);
  console->SetZOrder(1000);
  console->SetFrozen(true);
  console->SetVisible(false);
  // Published before any Lua runs: an error reported from here finds this console.
  host->SetGlobal("Console", console.Get());
  // Scripts without commands need not define it; a missing one would be reported in front of
  // the error that made the console.
  if (GlobalIsFunction(*host, "RegisterConsoleCommands")) host->CallFunction("RegisterConsoleCommands");
  return console.Get();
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
  int32_t position = 0;
  std::istringstream stream;
  if (ReadSmallFile(historyFile_, &text, &error)) {
    stream.str(text);
    if (!(stream >> position)) error = "no history position";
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
  historyPosition_ = std::clamp<int32_t>(position, 0, int32_t(history_.size()));
}

void CConsole::WriteHistory() const {
  if (historyFile_.empty()) return;
  std::string text = std::to_string(historyPosition_) + "\n";
  for (const std::string& command : history_) text += command + "\n";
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
  blocked_ = true;
  Show();

  velaEngineRef vela;
  CConsole* const outer = blocking_;
  blocking_ = this;
  savedFrame_ = vela->State_GetFunc(velaFunc_Frame);
  vela->State_SetFunc(velaFunc_Frame, &BlockedFrame);
  vela->System_Start();
  if (blocked_) {
    // The loop ended without a "y" (the program is quitting): the script goes on all the same.
    vela->State_SetFunc(velaFunc_Frame, savedFrame_);
    blocked_ = false;
  }
  blocking_ = outer;
}

bool CConsole::BlockedFrame() {
  CConsole* const console = blocking_;
  velaEngineRef vela;
  console->Update(vela->Timer_FrameDelta());
  if (console->blocked_) return false;
  vela->State_SetFunc(velaFunc_Frame, console->savedFrame_);
  return true;
}

void ConsoleLog(const std::string& text) { CConsole::Instance()->AddLine(text); }

void ShowConsole() { CConsole::Instance()->Show(); }

}  // namespace Tamberin
