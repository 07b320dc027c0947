/*
 * Tests for CGameState, a store of named string values grouped by tag that is read from and
 * written to one XML file. Each test works in the fixture's fresh folder and reads the HTML log
 * that the fixture redirects, so reports such as skipped entries or a file set aside can be
 * checked. States are added, set, removed and cleared, then written either by Save or by the
 * state's destructor. The written bytes are compared whole or searched, and loading goes through
 * the constructor or Load. The later tests cover damaged, unreadable and checksum-sealed files,
 * where a save must keep what is on disk.
 */
#include "Tamberin/Saving/CGameState.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "LoggedFolderFixture.h"
#include "Tamberin/Saving/XMLDocument.h"
#include "Tamberin/Saving/XmlChecksum.h"

namespace {

using Tamberin::CGameState;

// Adds a default file path in the fresh folder, a way to seed that file with raw text before
// loading, and a way to list one record's values.
class CGameStateTest : public LoggedFolderFixture {
 protected:
  std::string Path() const { return folder / "state.xml"; }
  // The bytes are written before construction, so the constructor's own load sees exactly this
  // text, damaged or not.
  std::unique_ptr<CGameState> LoadText(const std::string& text) {
    testsupport::WriteBytes(Path(), text);
    return std::make_unique<CGameState>(Path());
  }
  // Copies every value of one record in index order. GetState is called unguarded, so a missing
  // name or tag ends the test with std::out_of_range, as a later test shows.
  static std::vector<std::string> Values(CGameState& state, const std::string& name, const std::string& tag) {
    std::vector<std::string> values;
    auto& record = state.GetState(name, tag);
    for (size_t i = 0; i < record.GetSize(); ++i) values.push_back(record.Get(i));
    return values;
  }
};

// Tags are written in name order (A, B, Default, Empty) and states within a tag by name, while
// repeated values of one name keep the order they were added in. So x comes before y in B though y
// was added first, and many gives a, b, a.
TEST_F(CGameStateTest, SavesTagsAndStatesInOrderWhenDestroyed) {
  {
    CGameState state(Path());
    EXPECT_EQ(Path(), state.GetPath());
    state.AddState("y", "2", "B");
    state.AddState("x", "1", "B");
    // With no tag argument the state goes under Default, as the expected file shows.
    state.AddState("many", "a");
    state.AddState("many", "b");
    state.AddState("many", "a");
    // The ampersand is written as &amp; and comes back as p&q on the reload below.
    state.AddState("x", "p&q", "A");
    // Clearing a tag that never held a state still leaves an empty Tag element in the file.
    state.Clear("Empty");
  }
  // The file was written by the destructor at the end of the block above; no Save call is made.
  EXPECT_EQ(
      "<GameState>\n"
      "    <Data>\n"
      "        <Tags>\n"
      "            <Tag Name=\"A\">\n"
      "                <State Name=\"x\" Value=\"p&amp;q\"/>\n"
      "            </Tag>\n"
      "            <Tag Name=\"B\">\n"
      "                <State Name=\"x\" Value=\"1\"/>\n"
      "                <State Name=\"y\" Value=\"2\"/>\n"
      "            </Tag>\n"
      "            <Tag Name=\"Default\">\n"
      "                <State Name=\"many\" Value=\"a\"/>\n"
      "                <State Name=\"many\" Value=\"b\"/>\n"
      "                <State Name=\"many\" Value=\"a\"/>\n"
      "            </Tag>\n"
      "            <Tag Name=\"Empty\"/>\n"
      "        </Tags>\n"
      "    </Data>\n"
      "</GameState>",
      testsupport::ReadBytes(Path()));

  CGameState again(Path());
  EXPECT_EQ((std::vector<std::string>{"a", "b", "a"}), Values(again, "many", "Default"));
  EXPECT_EQ("p&q", again.GetState("x", "A").Get(0));
  // The Empty tag reloads, but it holds no states.
  EXPECT_FALSE(again.HasState("x", "Empty"));
}

// The loader ignores the names of the root, tag and state elements. It reads only the first Data
// child, and within it only children named Tags, so Before, Other and the second Data add nothing.
TEST_F(CGameStateTest, LoadReadsTheFirstDataWhateverTheOtherNames) {
  auto state = LoadText(
      "<Anything>\n"
      "  <Before><Tags><T Name=\"skipped\"><S Name=\"a\" Value=\"1\"/></T></Tags></Before>\n"
      "  <Data>\n"
      "    <Tags><Any Name=\"T1\"><S Name=\"a\" Value=\"1\"/><S Name=\"a\" Value=\"2\"/></Any></Tags>\n"
      "    <Other><T Name=\"T9\"><S Name=\"z\" Value=\"9\"/></T></Other>\n"
      "    <Tags><T Name=\"T2\"><S Name=\"b\" Value=\"3\"/><S Value=\"no name\"/><S Name=\"no value\"/></T>"
      "<T><S Name=\"c\" Value=\"4\"/></T></Tags>\n"
      "  </Data>\n"
      "  <Data><Tags><T Name=\"T3\"><S Name=\"d\" Value=\"5\"/></T></Tags></Data>\n"
      "</Anything>");
  // Two values of one name under one tag both load, in file order.
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), Values(*state, "a", "T1"));
  EXPECT_EQ((std::vector<std::string>{"3"}), Values(*state, "b", "T2"));
  EXPECT_FALSE(state->HasState("a", "skipped"));
  EXPECT_FALSE(state->HasState("z", "T9"));
  EXPECT_FALSE(state->HasState("d", "T3")) << "a second Data is ignored";
  // A state missing Name or Value, and a tag with no Name, are dropped, and each drop is logged
  // with the file's path.
  EXPECT_FALSE(state->HasState("no value", "T2"));
  EXPECT_NE(std::string::npos, Log().find("A state without a name or value in " + Path() + " was skipped."));
  EXPECT_NE(std::string::npos, Log().find("A tag without a name in " + Path() + " was skipped."));

  // A second Load on the same object succeeds. Loading other.xml, whose Data has no Tags, then
  // leaves nothing of T1, so a load replaces the states rather than merging into them.
  EXPECT_TRUE(state->Load(folder / "state.xml")) << "a second load replaces everything";
  testsupport::WriteBytes(folder / "other.xml", "<GameState><Data/></GameState>");
  EXPECT_TRUE(state->Load(folder / "other.xml"));
  EXPECT_FALSE(state->HasState("a", "T1"));
  // A file that does not exist makes Load return false.
  EXPECT_FALSE(state->Load(folder / "absent.xml"));
}

// SetState on a record with one value overwrites that value. On a record with several, it logs a
// failed assertion that the record has one value and replaces only index 0, keeping the rest: new,
// second becomes third, second.
TEST_F(CGameStateTest, SetStateOnSeveralValuesLogsTheAssertionAndReplacesTheFirst) {
  CGameState state(Path());
  state.SetState("s", "new");
  EXPECT_EQ((std::vector<std::string>{"new"}), Values(state, "s", "Default"));
  state.SetState("s", "newer");
  EXPECT_EQ((std::vector<std::string>{"newer"}), Values(state, "s", "Default"));
  EXPECT_EQ(std::string::npos, Log().find("Assertion failed"));

  state.AddState("s", "second");
  state.SetState("s", "third");
  EXPECT_EQ((std::vector<std::string>{"third", "second"}), Values(state, "s", "Default"));
  EXPECT_NE(std::string::npos,
            Log().find("Assertion failed: (rec.GetSize() == 1)<br>.\\Tamberin\\Saving\\GameState(84) void "
                       "Tamberin::CGameState::SetState("));
}

// RemoveStateValue drops every value equal to the one given. Once no value is left, the state
// itself goes, and a further removal only logs a report.
TEST_F(CGameStateTest, RemovingAndClearing) {
  CGameState state(Path());
  state.AddState("s", "v");
  state.AddState("s", "w");
  state.AddState("s", "v");
  state.RemoveStateValue("s", "v");
  EXPECT_EQ((std::vector<std::string>{"w"}), Values(state, "s", "Default")) << "every equal value goes";
  state.RemoveStateValue("s", "w");
  EXPECT_FALSE(state.HasState("s")) << "the last value takes the state with it";
  state.RemoveStateValue("s", "w");
  EXPECT_NE(std::string::npos, Log().find("A value was to be removed from the game state &quot;s&quot;"));

  state.AddState("a", "1", "T");
  state.AddState("b", "2", "T");
  state.AddState("c", "3", "U");
  state.RemoveState("a", "T");
  EXPECT_FALSE(state.HasState("a", "T"));
  EXPECT_TRUE(state.HasState("b", "T"));
  // Removing from an unknown tag still creates that tag, as the empty NewTag element in the save
  // below shows.
  state.RemoveState("nothing", "NewTag");
  // Clear with a tag empties only that tag, so c under U survives.
  state.Clear("T");
  EXPECT_FALSE(state.HasState("b", "T"));
  EXPECT_TRUE(state.HasState("c", "U"));
  // Clearing an unknown tag X also creates it, empty.
  state.Clear("X");
  ASSERT_TRUE(state.Save());
  const std::string saved = testsupport::ReadBytes(Path());
  for (const char* emptyTag : {"<Tag Name=\"NewTag\"/>", "<Tag Name=\"T\"/>", "<Tag Name=\"X\"/>"})
    EXPECT_NE(std::string::npos, saved.find(emptyTag)) << emptyTag;

  // An empty tag name clears every tag, so the save below writes an empty Tags element.
  state.Clear("");
  // Save with a path writes there, but GetPath still gives the path the state was made with.
  ASSERT_TRUE(state.Save(folder / "elsewhere.xml"));
  EXPECT_EQ("<GameState>\n    <Data>\n        <Tags/>\n    </Data>\n</GameState>",
            testsupport::ReadBytes(folder / "elsewhere.xml"));
  EXPECT_EQ(Path(), state.GetPath()) << "saving elsewhere keeps the stored path";
}

// AssignStates replaces the target's states with the source's, dropping old, while the target
// keeps its own path.
TEST_F(CGameStateTest, AssigningStatesKeepsThePath) {
  CGameState source(folder / "source.xml");
  source.AddState("s", "v", "T");
  CGameState target(Path());
  target.AddState("old", "1");
  target.AssignStates(source);
  EXPECT_TRUE(target.HasState("s", "T"));
  EXPECT_FALSE(target.HasState("old"));
  EXPECT_EQ(Path(), target.GetPath());
}

// A lookup of a missing name, of a name under another tag, or of an index past the end throws
// std::out_of_range instead of returning something.
TEST_F(CGameStateTest, MissingStatesAndIndicesThrowInsteadOfReadingOutOfRange) {
  CGameState state(Path());
  state.AddState("s", "v");
  EXPECT_THROW(state.GetState("absent"), std::out_of_range);
  EXPECT_THROW(state.GetState("s", "OtherTag"), std::out_of_range);
  EXPECT_THROW(state.GetState("s").Get(1), std::out_of_range);
  EXPECT_EQ("v", state.GetState("s").Get(0));
  EXPECT_TRUE(state.GetState("s").HasValue("v"));
  EXPECT_FALSE(state.GetState("s").HasValue("w"));
}

// A file that does not parse loads as an empty state. On destruction, the state renames the
// damaged file to path + .bad, logs this, and writes its new states at the original path.
TEST_F(CGameStateTest, ADamagedFileIsSetAsideNotOverwritten) {
  const std::string damaged = "<GameState><Data><Tags><Tag Name=\"A\"><State Name=\"x\" Value=\"1\"/></Tag>";
  {
    auto state = LoadText(damaged);
    EXPECT_FALSE(state->HasState("x", "A"));
    state->AddState("fresh", "1");
  }
  EXPECT_EQ(damaged, testsupport::ReadBytes(Path() + ".bad"));
  EXPECT_NE(std::string::npos, testsupport::ReadBytes(Path()).find("fresh"));
  EXPECT_NE(std::string::npos, Log().find("it is kept as " + Path() + ".bad."));

  // When the file cannot be renamed it stays where it is, and the state does not overwrite it.
  std::filesystem::remove(Path() + ".bad");
  // A non-empty folder at the .bad path blocks the rename. The state then leaves the damaged file
  // where it is and does not write over it, and the log says it could not be set aside.
  std::filesystem::create_directories(Path() + ".bad/occupied");
  {
    auto state = LoadText(damaged);
    state->AddState("fresh", "1");
  }
  EXPECT_EQ(damaged, testsupport::ReadBytes(Path()));
  EXPECT_NE(std::string::npos, Log().find("it could not be set aside."));
}

// Files that are there but do not open, even for root: a folder in the file's place, a link to
// itself, and a process out of file descriptors. The state starts empty, and neither the
// destructor nor an explicit save replaces what the file holds.
TEST_F(CGameStateTest, AFileThatCannotBeReadIsNeverSavedOver) {
  // A well-formed file with one state. Only the descriptor case writes it, since the other two put
  // something that is not a file at the path.
  const std::string progress = "<GameState><Data><Tags><Tag Name=\"A\"><State Name=\"x\" Value=\"1\"/></Tag></Tags></Data></GameState>";
  // Each case makes the obstacle, opens a state through it, and afterwards checks that the
  // obstacle is unchanged.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    std::function<std::unique_ptr<CGameState>(const std::string&)> open;
    std::function<bool(const std::string&)> intact;
  } cases[] = {
      {"folder", [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); },
       [](const std::string& path) { return std::make_unique<CGameState>(path); },
       [](const std::string& path) { return std::filesystem::exists(path + "/inside"); }},
      {"link to itself", [](const std::string& path) { std::filesystem::create_symlink(path, path); },
       [](const std::string& path) { return std::make_unique<CGameState>(path); },
       [](const std::string& path) { return std::filesystem::is_symlink(path); }},
      {"no descriptors", [&](const std::string& path) { testsupport::WriteBytes(path, progress); },
       [](const std::string& path) {
         // The open-file limit is zero only around the constructor, so its load cannot open the
         // file. The limit is restored before Save and the destructor run, so their refusal comes
         // from the failed read the state remembers, not from a lack of descriptors.
         rlimit saved{};
         getrlimit(RLIMIT_NOFILE, &saved);
         rlimit none = saved;
         none.rlim_cur = 0;
         setrlimit(RLIMIT_NOFILE, &none);
         auto state = std::make_unique<CGameState>(path);
         setrlimit(RLIMIT_NOFILE, &saved);
         return state;
       },
       [&](const std::string& path) { return testsupport::ReadBytes(path) == progress; }},
  };
  // In every case the state starts empty, an explicit Save returns false, and after the destructor
  // the obstacle is intact and no .bad copy exists.
  for (const Case& c : cases) {
    const std::string path = folder / (std::string(c.what) + ".xml");
    c.make(path);
    {
      auto state = c.open(path);
      EXPECT_FALSE(state->HasState("x", "A")) << c.what;
      state->AddState("fresh", "1");
      EXPECT_FALSE(state->Save()) << c.what;
    }
    EXPECT_TRUE(c.intact(path)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(path + ".bad")) << c.what << ": left where it is";
  }
  EXPECT_NE(std::string::npos, Log().find("The game state file " + folder / "folder.xml" + " cannot be read"));
  EXPECT_NE(std::string::npos, Log().find("is not saved over"));

  // Once the file reads again, the state is saved as usual.
  const std::string path = folder / "no descriptors.xml";
  // With descriptors available again, a new state reads the same file, finds x under A, and saves
  // normally.
  CGameState state(path);
  EXPECT_TRUE(state.HasState("x", "A"));
  EXPECT_TRUE(state.Save());
}

// A player's file carries a checksum of its Data; a save over it, to whichever path it is asked
// to, keeps the file a player's: the new Data with the preferences, and one checksum that matches.
TEST_F(CGameStateTest, ASaveOverAFileWithAChecksumWritesOneForWhatItWrites) {
  // Builds a player's file by hand: Data holds states and a Preferences block, and Seal then adds
  // a checksum computed over Data.
  Tamberin::XMLDocument player("GameState");
  ASSERT_TRUE(player.Parse(
      "<GameState><Data><Tags><Tag Name=\"Default\"><State Name=\"old\" Value=\"1\"/></Tag></Tags>"
      "<Preferences><MusicVolume>0.8</MusicVolume></Preferences></Data></GameState>"));
  Tamberin::XmlChecksum::Seal(*player.GetRoot(), "Data");
  ASSERT_TRUE(player.Save(Path()));

  // The first pass starts from the sealed file itself, the second from other.xml, which this test
  // never writes, so that state is empty. Both save to the sealed file's path, so only the first
  // keeps old, while both keep the preferences.
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own ? "its own file" : "a file made elsewhere");
    CGameState state(own ? Path() : folder / "other.xml");
    state.AddState("new", "2");
    ASSERT_TRUE(state.Save(Path()));

    Tamberin::XMLDocument saved("GameState");
    ASSERT_TRUE(saved.Load(Path()));
    const auto& children = saved.GetRoot()->GetElementList();
    // Exactly two children, Data then Checksum, so a repeated save does not stack a second
    // checksum.
    ASSERT_EQ(2u, children.size());
    EXPECT_EQ("Data", children[0]->GetName());
    EXPECT_EQ("Checksum", children[1]->GetName());
    const auto value = children[1]->FindAttribute("Value");
    ASSERT_TRUE(value);
    // The stored value is the decimal form of the checksum of the Data just written.
    EXPECT_EQ(std::to_string(Tamberin::XmlChecksum::OfElement(children[0])), value->GetValue());
    const std::string text = testsupport::ReadBytes(Path());
    EXPECT_NE(std::string::npos, text.find("<MusicVolume>0.8</MusicVolume>"));
    EXPECT_NE(std::string::npos, text.find("\"new\""));
    EXPECT_EQ(own, text.find("\"old\"") != std::string::npos);
  }
}

}  // namespace
