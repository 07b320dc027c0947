/*
 * Tests that velaStringTable reads "[VELASTRINGTABLE]" files written to the fixture's temp folder.
 * It covers quoted values with escapes, comments, values continued over lines, and every
 * line-break style. It covers format faults, which stop reading but keep the entries read so far
 * and log one line. It also covers long keys and values, a table that outlives its engine, a
 * missing file, and randomly mutated files. Each test writes strings.txt through Write before
 * constructing the table, since the constructor reads the file.
 */
#include "engine/Resources/velaStringTable.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "EngineFixture.h"

namespace {

class velaStringTableTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The log file is set before any table is built, so the messages a load produces can be read
    // back through LogLines.
    vela->State_SetText(velaText_LogFile, "test.log");
  }
  void Write(const std::string& text) {
    // Binary mode writes "\r\n" and "\r" byte for byte, so the line-break cases reach the parser
    // as written rather than translated.
    std::ofstream out(TempPath("strings.txt"), std::ios::binary);
    out << text;
  }
};

TEST_F(velaStringTableTest, EntriesEscapesCommentsAndContinuedLines) {
  Write(
      "[VELASTRINGTABLE]\n"
      "; a comment with = and \"quotes\"\n"
      "Greeting = \"Hello\"\n"
      "Quote=\"say \\\"hi\\\"\\nnow\\\\\"\n"
      "Long = \"first part   \n"
      "        second part\"\n"
      "Greeting=\"Hello again\"\n");
  velaStringTable table("strings.txt");
  // Greeting appears twice in the file, and the later value replaces the earlier one.
  EXPECT_STREQ("Hello again", table.Find("Greeting")) << "the last definition wins";
  EXPECT_STREQ("say \"hi\"\nnow\\", table.Find("Quote"));
  EXPECT_STREQ("first part second part", table.Find("Long"));
  EXPECT_EQ(nullptr, table.Find("greeting")) << "keys are case-sensitive";
  // The comment line contains "=" and quotes, yet it must not produce an entry keyed by its
  // leading text.
  EXPECT_EQ(nullptr, table.Find("; a"));
  // AddEntry on an existing key replaces the value read from the file.
  table.AddEntry("Greeting", "Added");
  EXPECT_STREQ("Added", table.Find("Greeting"));
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(velaStringTableTest, CommentsEndAtEveryKindOfLineBreak) {
  // Every style must end a comment line; otherwise the comment would swallow the A or B entry that
  // follows it.
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    const std::string label = end == "\n" ? "LF" : end == "\r" ? "CR" : "CR LF";
    Write("[VELASTRINGTABLE]" + end + "; comment" + end + "A=\"1\"" + end + "; comment" + end + "B=\"2\"" + end);
    velaStringTable table("strings.txt");
    EXPECT_STREQ("1", table.Find("A")) << label;
    EXPECT_STREQ("2", table.Find("B")) << label;
  }
}

TEST_F(velaStringTableTest, FormatFaultsKeepWhatWasReadBefore) {
  struct Case {
    const char* text;
    const char* kept;     // key expected present
    const char* missing;  // key expected absent
    bool logged;
  };
  // Reading stops at the first malformed entry: in the first two cases A is kept, C is never
  // reached, and one line is logged. A file ending right after "B=" stops silently without B. An
  // unterminated value running to the end of the file is kept. The byte after the header is
  // skipped whatever it is, so "XA" is read as key "A". A wrong or short header reads nothing and
  // logs.
  const Case cases[] = {
      {"[VELASTRINGTABLE]\nA=\"1\"\nB \"2\"\nC=\"3\"\n", "A", "C", true},      // no "="
      {"[VELASTRINGTABLE]\nA=\"1\"\nB= 2\nC=\"3\"\n", "A", "C", true},        // no quote
      {"[VELASTRINGTABLE]\nA=\"1\"\nB=", "A", "B", false},                     // ends where a quote belongs
      {"[VELASTRINGTABLE]\nA=\"1\"\nB=\"unterminated", "B", "C", false},       // the value reaching the end is kept
      {"[VELASTRINGTABLE]XA=\"1\"", "A", "XA", false},                        // the byte after the header is skipped
      {"[VELASTRINGTABL]\nA=\"1\"\n", nullptr, "A", true},                    // header differs
      {"[VELA", nullptr, "A", true},                                           // shorter than the header
  };
  for (const Case& c : cases) {
    Write(c.text);
    // The log file is set again for each case, because the checks below expect each case's own
    // message count, one or none.
    vela->State_SetText(velaText_LogFile, "test.log");
    velaStringTable table("strings.txt");
    if (c.kept) {
      EXPECT_NE(nullptr, table.Find(c.kept)) << c.text;
    }
    EXPECT_EQ(nullptr, table.Find(c.missing)) << c.text;
    const std::vector<std::string> log = LogLines();
    if (c.logged) {
      // ASSERT stops the case before log[0] is read from an empty log.
      ASSERT_EQ(1u, log.size()) << c.text;
      EXPECT_EQ("String table strings.txt has incorrect format.", log[0]);
    } else {
      EXPECT_TRUE(log.empty()) << c.text;
    }
  }
}

TEST_F(velaStringTableTest, LongKeysStayWholeAndValuesStopAtTheirLimit) {
  // The 100-character key is found whole, while the 9000-character value comes back cut to 8191
  // characters. Next is still found, so the rest of the overlong value up to its closing quote is
  // passed over.
  const std::string key(100, 'k');
  Write("[VELASTRINGTABLE]\n" + key + "=\"" + std::string(9000, 'v') + "\"\nNext=\"ok\"\n");
  velaStringTable table("strings.txt");
  ASSERT_NE(nullptr, table.Find(key.c_str()));
  EXPECT_EQ(8191u, std::string(table.Find(key.c_str())).size());
  EXPECT_STREQ("ok", table.Find("Next"));
}

// The table is built under one engine, the engine is released and a new one acquired, and the
// table must still answer.
TEST_F(velaStringTableTest, ATableKeptOnDoesNotKeepTheEngine) {
  Write("[VELASTRINGTABLE]\nKey=\"Value\"\n");
  const auto table = std::make_unique<velaStringTable>("strings.txt");
  vela->State_SetText(velaText_Title, "the first engine");
  vela->System_Release();
  vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
  // A title differing from the one just set shows that this is a different engine instance.
  EXPECT_STRNE("the first engine", vela->State_GetText(velaText_Title)) << "the first one ended";
  EXPECT_STREQ("Value", table->Find("Key"));
}

TEST_F(velaStringTableTest, MissingFileGivesAnEmptyTable) {
  velaStringTable table("nowhere.txt");
  EXPECT_EQ(nullptr, table.Find("A"));
  const std::vector<std::string> log = LogLines();
  // A missing file leaves the table empty and logs the resource name; other log lines may appear
  // too, so only presence is checked.
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "Can't load resource: nowhere.txt"));
}

TEST_F(velaStringTableTest, MutatedFilesNeverCrash) {
  const std::string seed =
      "[VELASTRINGTABLE]\n; c\nA = \"x\\\"y\"\nB=\"multi\n  line\"\nC=\"\\n\"\n";
  uint32_t state = 12345;
  // A linear congruential generator with a fixed seed makes all 2000 rounds repeat identically
  // from run to run.
  auto next = [&] { return state = state * 1103515245u + 12345u; };
  for (int round = 0; round < 2000; ++round) {
    std::string text = seed;
    const int edits = 1 + next() % 4;
    for (int e = 0; e < edits; ++e) {
      const size_t at = next() % text.size();
      // Each edit either overwrites one byte with bits from the generator, erases 1 to 4 bytes, or
      // truncates the text at the chosen position.
      switch (next() % 3) {
        case 0: text[at] = char(next() >> 8); break;
        case 1: text.erase(at, 1 + next() % 4); break;
        case 2: text.resize(at); break;
      }
      if (text.empty()) text = "[";
    }
    Write(text);
    velaStringTable table("strings.txt");
    // Only survival matters here: the result of Find is not checked.
    table.Find("A");
  }
}

}  // namespace
