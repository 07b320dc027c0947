/*
 * Checks that CGameLog writes an HTML log file with a fixed layout: a head, one block per run that
 * starts with machine details from the probes, escaped entries, and a closing. The clock and
 * machine probes are frozen so the output can be reproduced. Each test builds logs through Start,
 * which hands CGameLog its time and system-info sources and then points it at the fixture's
 * temporary file, and reads the whole file back with File. Later tests seed that file with earlier
 * runs, damaged or mutated bytes, or concurrent writers. They check that the head stays at offset
 * zero, a single closing ends the file and no more than six Computername rows remain.
 */
#include "Tamberin/Core/Log/CGameLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "ByteMutator.h"
#include "FileBytes.h"
#include "TempFolder.h"
#include "TestData.h"

namespace {

using Tamberin::CGameLog;

// 5 March 2010, 09:07:03.
std::tm FrozenTime() {
  // Value-initialising sets every field not assigned below, such as tm_wday and tm_isdst, to zero,
  // so none is left indeterminate.
  std::tm time{};
  // std::tm counts years from 1900 and months from zero, so 110 and 2 give the year 2010 and
  // March.
  time.tm_year = 110;
  time.tm_mon = 2;
  time.tm_mday = 5;
  time.tm_hour = 9;
  time.tm_min = 7;
  time.tm_sec = 3;
  return time;
}

// Fixed probe results keep the startup block byte-for-byte stable against the golden file; only
// the computer name varies, which lets tests tell runs apart or feed it markup characters.
Tamberin::SSystemInfo FixedProbes(const std::string& computer = "TESTBOX") {
  return {computer,
          "Debian GNU/Linux 12 (bookworm), Linux 6.1.0",
          "English",
          "GenuineIntel, Test CPU, ~2400 Mhz",
          "Unknown",
          "physical 4096.0 mb (available 1024.0 mb), virtual 6144.0 mb (available 3072.0 mb)"};
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  // Counts non-overlapping matches, because each search restarts past the whole previous match:
  // Count("aaaa", "aa") gives 2, not 3.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

// Each test gets its own temporary folder, so the log file starts absent unless a test writes
// earlier bytes into it first.
class CGameLogTest : public ::testing::Test {
 protected:
  // A log on the frozen clock whose machine is called `computer`, opened on the test's file.
  std::unique_ptr<CGameLog> Start(const std::string& computer = "TESTBOX") {
    // The lambda captures computer by value, so the callable stays valid if the log keeps and
    // calls it after Start returns.
    auto log = std::make_unique<CGameLog>(CGameLog::SSources{FrozenTime, [computer] { return FixedProbes(computer); }});
    // Tests that seed an earlier file write it before calling Start, so this run sees those bytes
    // as its predecessors.
    log->SetPath(path);
    return log;
  }
  std::string File() const { return testsupport::ReadBytes(path); }

  // folder is declared before path because members initialise in declaration order and path is
  // built from folder.
  testsupport::TempFolder folder;
  const std::string path = folder / "Log.html";
};

// Compares the whole file with a stored golden run, so any change to the head, startup block,
// entry markup, multi-line handling or closing shows up here.
TEST_F(CGameLogTest, FirstRunWritesHeadStartupBlockEntriesAndClosing) {
  auto log = Start();
  log->Info("VELA is created.");
  log->Debug("two lines\nof text");
  log->WriteHtml(CGameLog::ELevel::Error, "Lua error: <b>bad</b>");
  log->Warning("Resource file is not used.");
  std::string data;
  // TestDataFolder reports failure through its return value; the ASSERT stops the test before
  // reading from an unset path.
  ASSERT_TRUE(testsupport::TestDataFolder(&data));
  const std::string golden = testsupport::ReadBytes(data + "/logs/FrozenRun.html");
  // An empty golden means the data file was not read, which would otherwise look like an ordinary
  // content mismatch.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(golden, File());
}

// Text passed to the level calls is HTML-escaped, while WriteHtml inserts its markup unchanged;
// the expectations pin the exact markup around the level label.
TEST_F(CGameLogTest, OutsideTextIsEscapedAndOwnMarkupIsNot) {
  auto log = Start();
  log->Error("Cannot load \"a<b>&c.png\"");
  log->WriteHtml(CGameLog::ELevel::Info, "<FONT color=\"red\">own</FONT>");
  const std::string file = File();
  // Quote, less-than, greater-than and ampersand each become entities, and the entry is followed
  // by a tab before the row's closing tags.
  EXPECT_NE(std::string::npos, file.find("Error:</FONT>\n\t\t</STRONG></FONT>Cannot load &quot;a&lt;b&gt;&amp;c.png&quot;\t"));
  EXPECT_EQ(std::string::npos, file.find("a<b>"));
  EXPECT_NE(std::string::npos, file.find("</STRONG></FONT><FONT color=\"red\">own</FONT>\t"));

  // The machine's own texts are outside text too.
  Start("<box&\"1\">");
  // The log built here is discarded at once, yet its startup block is already in the file, so the
  // computer name is escaped in that block as well.
  EXPECT_NE(std::string::npos, File().find("Computername: &lt;box&amp;&quot;1&quot;&gt;</FONT>"));
}

// A player name of megabytes from a hand-edited file: each level keeps the first few kilobytes,
// cut at a character's start, with the whole length, as a script's error message is kept.
TEST_F(CGameLogTest, HugeEntriesAreCutAsLuaErrorsAre) {
  auto log = Start();
  // A three-byte UTF-8 character followed by 10 << 20 = 10,485,760 bytes of 'n'.
  const std::string huge = "\xe2\x82\xac" + std::string(10 << 20, 'n');
  const std::function<void(const std::string&)> levels[] = {
      [&](const std::string& text) { log->Info(text); },
      [&](const std::string& text) { log->Debug(text); },
      [&](const std::string& text) { log->Error(text); },
      [&](const std::string& text) { log->Warning(text); },
  };
  const std::string text = "The player name \"" + huge + "\" is too long.";
  // The size after the head, startup block and closing alone, so the growth measured below comes
  // from the four entries.
  const size_t empty = File().size();
  for (const auto& level : levels) level(text);
  const std::string file = File();
  // Each of the four entries may add fewer than 5000 bytes, far below the ten-megabyte text.
  EXPECT_LT(file.size(), empty + 4 * 5000);
  // Matching only 4000 trailing 'n's leaves the exact limit free; the number in brackets is the
  // full byte length of the uncut text.
  EXPECT_EQ(4u, Count(file, std::string(4000, 'n') + "... (" + std::to_string(text.size()) + " bytes)"));

  // Cut before a character that does not fit whole.
  log->Info(std::string(4095, 'a') + "\xe2\x82\xac");
  // 4095 'a' plus a three-byte character is 4098 bytes; the character would straddle the cut, so
  // it is dropped whole and only the 'a's are kept.
  EXPECT_EQ(1u, Count(File(), std::string(4095, 'a') + "... (4098 bytes)"));
}

// Runs 1 to 6 each leave a block; run 7 keeps runs 3 to 6 whole and run 2 from its computer name
// row onward, so run 1 disappears entirely.
TEST_F(CGameLogTest, SixEarlierRunsCarryTheLastFiveFromTheOldestOnesComputerNameRow) {
  // Each temporary log writes its block and is destroyed at the end of the statement, so the next
  // Start reads a finished file.
  for (int run = 1; run <= 6; ++run) Start("Run" + std::to_string(run))->Info("entry of run " + std::to_string(run));
  Start("Run7")->Info("entry of run 7");
  const std::string file = File();
  EXPECT_EQ(std::string::npos, file.find("Run1"));
  EXPECT_EQ(std::string::npos, file.find("entry of run 1"));
  for (int run = 2; run <= 7; ++run) EXPECT_NE(std::string::npos, file.find("entry of run " + std::to_string(run)));
  EXPECT_EQ(6u, Count(file, "Computername:"));
  // The oldest carried run begins with the table row of its computer name, straight after the head.
  const std::string head = Tamberin::GameLogHead();
  ASSERT_EQ(0u, file.find(head));
  const std::string row = "\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n\t\t\t\t\t<P><FONT ";
  // The carried text starts exactly at a table row, directly after the head.
  EXPECT_EQ(row, file.substr(head.size(), row.size()));
  // Run 2's computer name precedes the first date line, which belongs to run 3.
  EXPECT_LT(file.find("Computername: Run2"), file.find("05.03.2010, 09:07"));
  // Its date heading stays behind: five date lines for runs 3 to 7.
  EXPECT_EQ(5u, Count(file, "05.03.2010, 09:07"));
  EXPECT_EQ(1u, Count(file, Tamberin::GameLogClosing()));
  // rfind equal to the size minus the closing's length means the single closing ends the file.
  EXPECT_EQ(file.size() - Tamberin::GameLogClosing().size(), file.rfind(Tamberin::GameLogClosing()));
}

// Earlier contents that are not a complete log are not carried over, and the new head still starts
// the file.
TEST_F(CGameLogTest, EarlierFilesThatAreForeignOrCutShortNeverCostTheHead) {
  // fresh holds one complete run; its first half stands for a run cut in the middle.
  const std::string fresh = [&] {
    Start();
    return File();
  }();
  const std::string cases[] = {
      "",                                   // empty
      "not a log at all\nComputer",         // foreign
      fresh.substr(0, fresh.size() / 2),    // cut in the middle of a run
      std::string(3000, '\n'),              // only line feeds
  };
  for (const std::string& earlier : cases) {
    testsupport::WriteBytes(path, earlier);
    auto log = Start();
    log->Info("after");
    const std::string file = File();
    EXPECT_EQ(0u, file.find(Tamberin::GameLogHead()));
    EXPECT_EQ(file.size() - Tamberin::GameLogClosing().size(), file.find(Tamberin::GameLogClosing()));
    // The entry text sits right after the label markup and is followed by a tab, as in an intact
    // row.
    EXPECT_NE(std::string::npos, file.find("</STRONG></FONT>after\t"));
  }
}

// Three intact runs form the seed. Each of 300 mutated copies must still yield a file with the
// head first, one closing at the end and no more than six runs. ASSERT stops at the first failure
// and reports its iteration.
TEST_F(CGameLogTest, MutatedEarlierLogsStartAWholeFile) {
  for (int run = 0; run < 3; ++run) Start()->Info("entry");
  const std::string seed = File();
  testsupport::ByteMutator mutator(12);
  for (int i = 0; i < 300; ++i) {
    testsupport::WriteBytes(path, mutator.Mutate(seed));
    Start()->Info("after");
    const std::string file = File();
    ASSERT_EQ(0u, file.find(Tamberin::GameLogHead())) << i;
    ASSERT_EQ(file.size() - Tamberin::GameLogClosing().size(), file.rfind(Tamberin::GameLogClosing())) << i;
    ASSERT_LE(Count(file, "Computername:"), 6u) << i;
  }
}

// The file is damaged while this log is still open, between its entries; the next entry must
// rebuild it from the head and this run's own rows, without the foreign text.
TEST_F(CGameLogTest, AFileDamagedBetweenEntriesIsRebuiltAroundThisRunsRows) {
  struct Damage {
    const char* what;
    std::string (*apply)(const std::string& file);
  };
  // The cases are a closing cut by 9 bytes, appended stray rows, a deleted file, a cut two bytes
  // into the "first" text, and a head whose first 7 bytes are replaced.
  const Damage damages[] = {
      {"closing cut short", [](const std::string& f) { return f.substr(0, f.size() - 9); }},
      {"text appended", [](const std::string& f) { return f + "<TR>\nstray</TR>\n"; }},
      {"deleted", [](const std::string&) { return std::string(); }},
      {"cut inside a row", [](const std::string& f) { return f.substr(0, f.rfind("first") + 2); }},
      {"head overwritten", [](const std::string& f) { return "garbage" + f.substr(7); }},
  };
  for (const Damage& damage : damages) {
    // Removing the file gives each case a fresh single run instead of carrying the previous case's
    // block, so exactly one Computername row is expected.
    std::filesystem::remove(path);
    auto log = Start();
    log->Info("first");
    log->Info("second");
    const std::string intact = File();
    testsupport::WriteBytes(path, damage.apply(intact));
    log->Info("third");
    const std::string file = File();
    EXPECT_EQ(0u, file.find(Tamberin::GameLogHead())) << damage.what;
    EXPECT_EQ(1u, Count(file, Tamberin::GameLogClosing())) << damage.what;
    EXPECT_EQ(file.size() - Tamberin::GameLogClosing().size(), file.find(Tamberin::GameLogClosing()));
    EXPECT_EQ(1u, Count(file, "Computername:")) << damage.what;
    EXPECT_EQ(std::string::npos, file.find("stray")) << damage.what;
    EXPECT_NE(std::string::npos, file.find("</STRONG></FONT>third\t")) << damage.what;
  }
  // A tail that lost only its closing keeps every row written before.
  auto log = Start();
  log->Info("first");
  log->Info("second");
  const std::string intact = File();
  // Here only the last 9 bytes of the closing are lost, and both earlier rows must survive the
  // next entry.
  testsupport::WriteBytes(path, intact.substr(0, intact.size() - 9));
  log->Info("third");
  const std::string rows = "</STRONG></FONT>first\t";
  EXPECT_NE(std::string::npos, File().find(rows));
  EXPECT_NE(std::string::npos, File().find("</STRONG></FONT>second\t"));
}

// Four threads each write 25 warnings; 100 whole labels and each thread's last entry ending in its
// full row closing show that entries do not interleave.
TEST_F(CGameLogTest, EntriesFromSeveralThreadsStayWhole) {
  auto log = Start();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&log, t] {
      for (int i = 0; i < 25; ++i) log->Warning("thread " + std::to_string(t) + " entry " + std::to_string(i));
    });
  for (std::thread& thread : threads) thread.join();
  const std::string file = File();
  EXPECT_EQ(100u, Count(file, "Warning:</FONT>\n\t\t</STRONG></FONT>thread "));
  for (int t = 0; t < 4; ++t)
    EXPECT_NE(std::string::npos, file.find("thread " + std::to_string(t) + " entry 24\t</FONT></TD>\n</TR>\n"));
  EXPECT_EQ(file.size() - Tamberin::GameLogClosing().size(), file.find(Tamberin::GameLogClosing()));
}

// The path lies in folders that do not exist; Info must neither throw nor create the file.
TEST_F(CGameLogTest, LogThatCannotBeWrittenDropsEntriesQuietly) {
  CGameLog log(CGameLog::SSources{FrozenTime, [] { return FixedProbes(); }});
  log.SetPath(folder / "missing/folder/Log.html");
  log.Info("lost");
  EXPECT_EQ("", testsupport::ReadBytes(folder / "missing/folder/Log.html"));
}

}  // namespace
