/*
 * Runs the script console against a live Lua host; its SetUp defines ProcessConsoleCommand so that
 * each command received is appended in brackets to the global commands, and only 'echo' gets an
 * answer. Make builds consoles over a history file in a temporary folder. The history tests write
 * or damage that file between consoles, because a console reads it when built and writes it when
 * destroyed. Type feeds text as key-downs, passing to HandleChar only the characters HandleKey
 * does not consume. CConsoleInstance covers the process-wide console, released around each test,
 * and CConsoleBlockTest runs BlockExecution inside the engine's nested loop, answered by posted
 * keys.
 */
#include "Tamberin/Core/Script/CConsole.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../../engine/EngineFixture.h"
#include "FileBytes.h"
#include "ScopedEnv.h"
#include "ScriptHostFixture.h"
#include "platform/VirtualKeys.h"

namespace {

using Tamberin::CConsole;

// chr and flags default to 0, as for a key that types nothing.
velaInputRecord KeyDown(int key, int chr = 0, int flags = 0) {
  velaInputRecord event;
  event.type = INPUT_KEYDOWN;
  event.key = key;
  event.chr = chr;
  event.flags = flags;
  return event;
}

class CConsoleTest : public ScriptHostFixture {
 protected:
  void SetUp() override {
    ScriptHostFixture::SetUp();
    // An empty answer adds no output line: two echoes and one dir leave exactly two output lines.
    host->DoString(
        "commands = ''\n"
        "function ProcessConsoleCommand(c) commands = commands .. '[' .. c .. ']' return c == 'echo' and 'echoed' or '' end");
  }
  std::unique_ptr<CConsole> Make() { return std::make_unique<CConsole>(history, host.get()); }
  // What a user types: each character as a key-down, as the engine queues them.
  void Type(CConsole& console, const std::string& text) {
    for (char c : text) {
      // '\r' becomes VK_RETURN, so "a\rb\r" enters two commands; any other character is sent as
      // both key and char.
      const velaInputRecord event = KeyDown(c == '\r' ? int(platform::VK_RETURN) : c, c);
      // HandleKey returns true for keys it consumes (Return, arrows, Tab, paste); the rest are
      // typed.
      if (!console.HandleKey(event)) console.HandleChar(event.chr);
    }
  }

  testsupport::TempFolder files;
  // Each console built by Make reads this file when made and writes it when destroyed.
  const std::string history = files / "ConsoleHistory.txt";
};

TEST_F(CConsoleTest, HistoryRoundTripWithThePositionClamped) {
  // The first line holds the saved position and each following line one entry; 7 lies past the
  // three entries.
  std::ofstream(history) << "7\na\n\nb\n";
  {
    auto console = Make();
    EXPECT_EQ((std::vector<std::string>{"a", "", "b"}), console->GetHistory()) << "an empty line is an entry";
    EXPECT_EQ(3, console->GetHistoryPosition()) << "a position past the end is clamped";
    console->HandleKey(KeyDown(platform::VK_UP));
    EXPECT_EQ("b", console->GetInput());
    // Typing appends "c" to the recalled "b", so "bc" is entered, and the position moves to 4, the
    // entry count.
    Type(*console, "c\r");
  }
  EXPECT_EQ("4\na\n\nb\nbc\n", testsupport::ReadBytes(history)) << "written when the console goes";

  // Empty, a non-numeric position and a bare '-': each file is renamed with ".bad", which is
  // removed so the next case's check means something.
  for (const char* damaged : {"", "x\na\n", "-\n"}) {
    std::ofstream(history) << damaged;
    EXPECT_TRUE(Make()->GetHistory().empty());
    EXPECT_TRUE(std::filesystem::exists(history + ".bad")) << "'" << damaged << "' is set aside, not lost";
    std::filesystem::remove(history + ".bad");
  }
  // A negative position is clamped to 0.
  std::ofstream(history) << "-3\nz\n";
  EXPECT_EQ(0, Make()->GetHistoryPosition());
  std::filesystem::remove(history);
  EXPECT_TRUE(Make()->GetHistory().empty()) << "no file, no history";
}

TEST_F(CConsoleTest, HistoryFileStaysReadableWhateverItHolds) {
  // Twenty digits overflow any int32, yet the file reads and the position is clamped to the entry
  // count, 2.
  std::ofstream(history) << "99999999999999999999\na\nb\n";
  {
    auto console = Make();
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), console->GetHistory()) << "a 20-digit position reads";
    EXPECT_EQ(2, console->GetHistoryPosition());
    EXPECT_FALSE(std::filesystem::exists(history + ".bad"));

    // Far more than the next start reads: only the newest entries are written.
    host->DoString("function ProcessConsoleCommand(c) return '' end");
    // 1500 entries of about 1004 bytes each make roughly 1.5 MB, more than the 1 MiB the file may
    // take.
    for (int i = 0; i < 1500; ++i) console->ExecuteCommand(std::to_string(i) + std::string(1000, 'x'));
    // Up leaves the position on the last entry, which is what the reloaded console is expected to
    // show.
    console->HandleKey(KeyDown(platform::VK_UP));
  }
  EXPECT_LE(std::filesystem::file_size(history), uintmax_t(1) << 20);
  auto console = Make();
  EXPECT_FALSE(std::filesystem::exists(history + ".bad")) << "the next start reads it";
  ASSERT_GT(console->GetHistory().size(), 1000u);
  // The newest entries are the ones kept.
  EXPECT_EQ("1499" + std::string(1000, 'x'), console->GetHistory().back());
  EXPECT_EQ(int32_t(console->GetHistory().size()) - 1, console->GetHistoryPosition()) << "the position moves with them";
}

TEST_F(CConsoleTest, UpAndDownWalkTheHistory) {
  auto console = Make();
  // After two commands the position is 2, one past the last entry.
  Type(*console, "a\rb\r");
  ASSERT_EQ(2, console->GetHistoryPosition());
  // Up stops at the first entry; Down past the last gives an empty input and stays there.
  const std::pair<int, const char*> steps[] = {
      {platform::VK_UP, "b"},   {platform::VK_UP, "a"},   {platform::VK_UP, "a"},
      {platform::VK_DOWN, "b"}, {platform::VK_DOWN, ""},  {platform::VK_DOWN, ""},
  };
  for (const auto& [key, input] : steps) {
    EXPECT_TRUE(console->HandleKey(KeyDown(key)));
    EXPECT_EQ(input, console->GetInput());
  }
  // With no history, Up is still consumed and leaves the input empty.
  console->ClearHistory();
  EXPECT_TRUE(console->HandleKey(KeyDown(platform::VK_UP)));
  EXPECT_EQ("", console->GetInput());
}

TEST_F(CConsoleTest, EnteredCommandsAreTrimmedRecordedOnceAndAnswered) {
  auto console = Make();
  // Leading and trailing spaces go, and blank or space-only lines reach no script; '~' never
  // enters the input, so the two backspaces take "x" and the space from "dir x".
  Type(*console, "  echo \recho\r\r   \rdir~ x\b\b\r");
  EXPECT_EQ("'[echo][echo][dir]'", "'" + GlobalText("commands") + "'") << "empty commands go nowhere";
  // The second "echo" reached the script but adds no second history entry.
  EXPECT_EQ((std::vector<std::string>{"echo", "dir"}), console->GetHistory());
  EXPECT_EQ((std::deque<std::string>{"echoed", "echoed"}), console->GetOutput());
  EXPECT_FALSE(console->HandleKey(KeyDown(86, 'v'))) << "V without Ctrl types";
  // The backquote key is consumed, so no '`' lands in the input.
  EXPECT_TRUE(console->HandleKey(KeyDown(platform::VK_OEM_3, '`')));
  EXPECT_EQ("", console->GetInput());

  // Two answers are already there, so 28 lines go in and only the newest 25 stay, "2" first.
  for (int line = 1; line <= 26; ++line) console->AddLine(std::to_string(line));
  ASSERT_EQ(25u, console->GetOutput().size());
  EXPECT_EQ("2", console->GetOutput().front());
  EXPECT_EQ("26", console->GetOutput().back());
}

TEST_F(CConsoleTest, TabCyclesOverRegisteredCommandsThenAsksTheScript) {
  auto console = Make();
  // "load" is registered twice but cycling shows two candidates only, and "quit" does not start
  // with "lo".
  for (const char* name : {"load", "loadlevel", "quit", "load"}) console->RegisterCommand(name);
  Type(*console, "lo");
  // Each Tab replaces the input with the next match and a space, wrapping round after the last.
  for (const char* expected : {"load ", "loadlevel ", "load ", "loadlevel "}) {
    console->HandleKey(KeyDown(platform::VK_TAB));
    EXPECT_EQ(expected, console->GetInput());
  }

  // Activate leaves the input empty, so the next Tab has nothing to complete.
  console->Activate();
  console->HandleKey(KeyDown(platform::VK_TAB));
  EXPECT_EQ("", console->GetInput()) << "nothing to complete";
  Type(*console, "sp");
  // A GetAutocompletion that is not a function leaves the input as typed.
  host->DoString("GetAutocompletion = 'not a function'");
  console->HandleKey(KeyDown(platform::VK_TAB));
  EXPECT_EQ("sp", console->GetInput());
  // The script receives the typed text and the input, both "sp" here, and its answer replaces the
  // input.
  host->DoString("function GetAutocompletion(typed, input) return typed .. '|' .. input .. 'awn' end");
  console->HandleKey(KeyDown(platform::VK_TAB));
  EXPECT_EQ("sp|spawn", console->GetInput());
  // The streamed entry is only evaluated when the expectation fails, when index 0 exists.
  EXPECT_TRUE(ErrorEntries().empty()) << ErrorEntries()[0];
  host->DoString("function GetAutocompletion() error('no') end");
  console->HandleKey(KeyDown(platform::VK_TAB));
  EXPECT_EQ("", console->GetInput()) << "a failing completion empties the input";
}

TEST_F(CConsoleTest, RunFileExecutesItsLinesAndReportsAMissingFile) {
  auto console = Make();
  // A ';' line, CRLF endings, a blank line and a line with an inner space; only "echo" and "say
  // hi" reach the script.
  std::ofstream(files / "commands.txt") << "; a comment\r\necho\r\n\r\nsay hi\n";
  EXPECT_TRUE(console->RunFile(files / "commands.txt"));
  EXPECT_EQ("[echo][say hi]", GlobalText("commands"));
  EXPECT_FALSE(console->RunFile(files / "missing.txt"));
  // A missing file is reported as the last output line, with the system's error text.
  EXPECT_EQ("Error: No such file or directory", console->GetOutput().back());

  // Opening a pipe would wait for a writer; a folder reads nothing.
  ASSERT_EQ(0, mkfifo((files / "pipe").c_str(), 0600));
  // Both a FIFO and the temporary folder itself must be refused as not regular files.
  for (const std::string& path : {files / "pipe", files.Path()}) {
    EXPECT_FALSE(console->RunFile(path)) << path;
    EXPECT_EQ("Error: Not a regular file", console->GetOutput().back()) << path;
  }
}

TEST_F(CConsoleTest, PasteKeepsWhatTheInputLineAcceptsUpToItsLength) {
  testsupport::ScopedEnv env;
  // The offscreen driver is only chosen if none is set, so the clipboard works without a display.
  if (!std::getenv("SDL_VIDEODRIVER")) env.Set("SDL_VIDEODRIVER", "offscreen");
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
  auto console = Make();
  Type(*console, "say ");
  // The clipboard holds an accented letter as two non-ASCII bytes, a '~', CR, LF and a tab, and
  // each of them must be dropped.
  SDL_SetClipboardText("h\xC3\xA9llo~\r\n\tworld");
  EXPECT_TRUE(console->HandleKey(KeyDown(86, 0, INPUT_CTRL)));
  EXPECT_EQ("say hlloworld", console->GetInput()) << "accented letters, '~' and control characters are dropped";
  // 3000 characters is more than the input line takes, so it fills to exactly kMaxInputLength.
  SDL_SetClipboardText(std::string(3000, 'x').c_str());
  console->HandleKey(KeyDown(86, 0, INPUT_CTRL));
  EXPECT_EQ(CConsole::kMaxInputLength, console->GetInput().size());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The process's console, made afresh for each test and let go of after it, with the hook the test
// defines.
class CConsoleInstance : public ::testing::Test {
 protected:
  // Releasing first makes the next Instance call build a new console.
  void SetUp() override { CConsole::ReleaseInstance(); }
  void TearDown() override {
    CConsole::ReleaseInstance();
    // The hook is cleared so consoles made by later tests do not run it.
    host.DoString("RegisterConsoleCommands = nil");
  }

  Tamberin::CScriptManager& host = *Tamberin::CScriptManager::Instance();
};

TEST_F(CConsoleInstance, PublishedBeforeItsCommandsAreRegistered) {
  host.DoString(
      "function RegisterConsoleCommands()\n"
      "  Console:RegisterCommand('spawn')\n"
      "  error('commands broke')\n"
      "end");
  // Instance runs RegisterConsoleCommands; its error is reported into this console, so the console
  // must already be published when the hook runs.
  CConsole* console = CConsole::Instance();
  EXPECT_EQ(console, CConsole::Instance()) << "the error's report found the console being made";
  EXPECT_EQ("app_console", console->GetName());
  EXPECT_EQ(1000, console->GetZOrder());
  ASSERT_FALSE(console->GetOutput().empty());
  EXPECT_NE(std::string::npos, console->GetOutput().back().find("commands broke"));
  EXPECT_TRUE(console->IsVisible()) << "shown by the error";
  EXPECT_FALSE(console->IsFrozen());

  Tamberin::ConsoleLog("logged");
  // Instance publishes the console to scripts as Console.
  host.DoString("Console:SetHeight(200) Console:Log(tostring(Console:IsVisible()))");
  EXPECT_EQ("logged", console->GetOutput()[console->GetOutput().size() - 2]);
  EXPECT_EQ("true", console->GetOutput().back());
  EXPECT_EQ(200u, console->GetHeight());
  console->HandleKey(KeyDown(platform::VK_OEM_3));
  console->HandleChar('s');
  console->HandleKey(KeyDown(platform::VK_TAB));
  EXPECT_EQ("spawn ", console->GetInput()) << "the command registered before the error counts";
}

// In a process of its own, where the console is made for the first time.
TEST(CConsoleInstanceDeathTest, RegisterConsoleCommandsIsCalledEvenWhenNoScriptDefinesIt) {
  // The threadsafe style runs the child as a fresh run of the test binary, so the console
  // singleton is made there for the first time.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testsupport::TempFolder folder;
  // The child sets the log path into the temporary folder and reports through its exit code; _exit
  // skips destructors, so the folder is removed by hand first.
  EXPECT_EXIT(
      {
        Tamberin::CGameLog::Instance().SetPath(folder / "Log.html");
        const CConsole* console = CConsole::Instance();
        const bool reported = console->IsVisible() && !console->GetOutput().empty();
        std::filesystem::remove_all(folder.Path());
        _exit(reported ? 0 : 1);
      },
      testing::ExitedWithCode(0), "")
      << "the failed call is reported into the new console, which shows";
}

// The console blocks a script of the process's host while the engine's loop runs nested. Each
// test publishes a console of its own as "Console", which goes with the test.
class CConsoleBlockTest : public EngineFixture {
 protected:
  // The script global that refers to the test's own console is dropped before that console goes.
  void TearDown() override {
    host.DoString("Console = nil");
    EngineFixture::TearDown();
  }

  Tamberin::CScriptManager& host = *Tamberin::CScriptManager::Instance();
  testsupport::TempFolder files;
};

TEST_F(CConsoleBlockTest, OnlyYUnblocksAndTheFrameFunctionComesBack) {
  Initiate();
  int outerFrames = 0;
  OnFrame([&] {
    ++outerFrames;
    return true;
  });
  // Kept so the test can check that blocking gives back the program's own frame function.
  const velaCallback outer = vela->State_GetFunc(velaFunc_Frame);
  int renders = 0;
  OnRender([&] {
    // Only the third render answers 'y'; the 'n' queued earlier is read first and must not
    // unblock.
    if (++renders == 3) {
      window->PostKey(platform::WindowMessageType::KeyDown, 'Y', false, 'y');
      window->PostKey(platform::WindowMessageType::KeyDown, platform::VK_RETURN, false, 13);
    }
    return false;
  });
  // These keys are queued before the script runs and are read by the blocked loop.
  for (const auto& [key, chr] : {std::pair<int, int>{'N', 'n'}, {platform::VK_RETURN, 13}})
    window->PostKey(platform::WindowMessageType::KeyDown, key, false, chr);

  CConsole console("", nullptr);
  host.SetGlobal("Console", &console);
  const std::string script = files / "blocked.lua";
  std::ofstream(script) << "stage = 'before'\nConsole:BlockExecution()\nstage = 'after'\n";
  host.DoFile(script);

  host.DoString("stageText = stage");
  lua_State* L = host.GetState();
  lua_getglobal(L, "stageText");
  EXPECT_STREQ("after", lua_tostring(L, -1));
  lua_pop(L, 1);
  EXPECT_GE(renders, 3) << "'n' did not unblock";
  // While blocked, the console's frame function runs instead of the program's.
  EXPECT_EQ(0, outerFrames) << "the console's frame function ran instead";
  EXPECT_FALSE(console.IsBlocked());
  EXPECT_TRUE(console.IsVisible());
  EXPECT_EQ(outer, vela->State_GetFunc(velaFunc_Frame));
  // The first output line names the chunk as '@' plus its path, and the line of BlockExecution.
  EXPECT_EQ("Script execution blocked at @" + script + " line: 2. Continue?", console.GetOutput().front());
}

TEST_F(CConsoleBlockTest, ANestedBlockOnTheSameConsoleWaitsForItsOwnYAndGivesTheFrameFunctionBack) {
  Initiate();
  OnFrame([] { return true; });
  const velaCallback outer = vela->State_GetFunc(velaFunc_Frame);
  CConsole console("", nullptr);
  host.SetGlobal("Console", &console);
  auto answerY = [&] {
    window->PostKey(platform::WindowMessageType::KeyDown, 'Y', false, 'y');
    window->PostKey(platform::WindowMessageType::KeyDown, platform::VK_RETURN, false, 13);
  };
  int renders = 0;
  bool nested = false;
  bool outerStillBlocked = false;
  OnRender([&] {
    ++renders;
    // Fires once, on the second render of the outer block.
    if (renders == 2 && !nested) {
      // Something the frame runs blocks again while the first block waits; the inner block's
      // first frame reads the answer.
      nested = true;
      // A second answer is queued after the inner call for the outer block, which is still
      // waiting.
      answerY();
      host.DoString("Console:BlockExecution()");
      outerStillBlocked = console.IsBlocked();
      answerY();
    } else if (renders == 1000) {
      // Ends both loops (a quit is sticky) should an answer go unread, so the test fails, not hangs.
      window->Post(Message(platform::WindowMessageType::Close));
    }
    return false;
  });
  const std::string script = files / "twice.lua";
  std::ofstream(script) << "stage = 'before'\nConsole:BlockExecution()\nstage = 'after'\n";
  host.DoFile(script);

  // Reaching 1000 renders means the posted close ended the loops instead of an answer.
  ASSERT_LT(renders, 1000) << "an answer went unread";
  ASSERT_EQ(outer, vela->State_GetFunc(velaFunc_Frame)) << "no blocked frame function is left behind";
  EXPECT_TRUE(nested);
  EXPECT_TRUE(outerStillBlocked) << "the inner 'y' ends the inner block only";
  EXPECT_FALSE(console.IsBlocked());
  host.DoString("stageText = stage");
  lua_State* L = host.GetState();
  lua_getglobal(L, "stageText");
  EXPECT_STREQ("after", lua_tostring(L, -1));
  lua_pop(L, 1);
  // Rendering is quieted and the restored frame function, which returns true, is the one the loop
  // runs.
  OnRender([] { return false; });
  vela->System_Start();  // a frame after the blocks runs the program's own frame function
}

}  // namespace
