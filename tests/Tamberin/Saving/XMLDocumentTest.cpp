/*
 * Tests for XMLElement and XMLDocument, the XML tree that the saving code reads and writes. The
 * element tests build trees in memory and compare what GetString produces: layout, attribute
 * order, escaping, and refusal of trees that are too deep or contain themselves. The document
 * tests write bytes to a fresh folder, load them, and check the tree, the error id and what Save
 * writes back. They cover files from other tools, control characters and code page 1252 text. They
 * also cover saves that fail midway or would make a file the reader refuses, and each of these
 * must leave the previous file in place.
 */
#include "Tamberin/Saving/XMLDocument.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "tests/Tamberin/Core/EngineFolderFixture.h"
#include "LoggedFolderFixture.h"
#include "Tamberin/Saving/Utf8Text.h"
#include "XmlCharacters.h"

namespace {

using Tamberin::XMLDocument;
using Tamberin::XMLElement;

// Makes a shared element and always sets its text, even when it is empty.
std::shared_ptr<XMLElement> Element(const std::string& name, const std::string& text = "") {
  auto element = std::make_shared<XMLElement>(name);
  element->SetText(text);
  return element;
}

// Each child goes on its own line, four spaces deeper than its parent, and an element with neither
// text nor children closes with />. The last case pins the exact bytes for an element that has
// both text and children.
TEST(XMLElementTest, WriterLayout) {
  auto empty = Element("Empty");
  empty->AddAttribute("a", "1");
  empty->AddAttribute("b", "2");

  auto withText = Element("Child", "hello");

  auto nested = Element("Data");
  nested->AddAttribute("v", "3");
  nested->AddElementRef(withText);
  auto parent = Element("Parent");
  auto grandchild = Element("Leaf");
  grandchild->AddAttribute("x", "y");
  parent->AddElementRef(grandchild);
  nested->AddElementRef(parent);

  auto mixed = Element("Mixed", "words");
  mixed->AddElementRef(Element("A"));
  mixed->AddElementRef(Element("B", "b"));

  struct Case {
    std::shared_ptr<XMLElement> element;
    std::string indent;
    std::string expected;
  } cases[] = {
      {Element("Bare"), "", "<Bare/>"},
      {empty, "", "<Empty a=\"1\" b=\"2\"/>"},
      {empty, "  ", "  <Empty a=\"1\" b=\"2\"/>"},
      {withText, "", "<Child>hello</Child>"},
      {nested, "",
       "<Data v=\"3\">\n"
       "    <Child>hello</Child>\n"
       "    <Parent>\n"
       "        <Leaf x=\"y\"/>\n"
       "    </Parent>\n"
       "</Data>"},
      {mixed, "    ", "    <Mixed>words        <A/>\n        <B>b</B>\n</Mixed>"},
  };
  // The indent prefixes the element's own line, and children use that indent plus four spaces: 8
  // for the children of Mixed.
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.element->GetString(c.indent));
}

// Attributes are a list: a repeated name adds a second entry, and FindAttribute returns the first
// match, or nullptr when there is none.
TEST(XMLElementTest, AttributesKeepOrderAndDuplicates) {
  XMLElement element("E");
  element.AddAttribute("k", "first");
  element.AddAttribute("other", "x");
  element.AddAttribute("k", "second");
  ASSERT_EQ(3u, element.GetAttributeList().size());
  EXPECT_EQ("first", element.FindAttribute("k")->GetValue());
  EXPECT_TRUE(element.HasAttribute("other"));
  EXPECT_FALSE(element.HasAttribute("K")) << "names compare case-sensitively";
  EXPECT_EQ(nullptr, element.FindAttribute("missing"));
}

TEST(XMLElementTest, MarkupAndControlCharactersAreEscaped) {
  auto element = Element("E", "a<b>&c");
  element->AddAttribute("v", "\"q\" 'a' \x01\t\n\x1f \x7e\x7f\x80");
  EXPECT_EQ("<E v=\"&quot;q&quot; &apos;a&apos; \xEE\x80\x81&#x09;&#x0A;\xEE\x80\x9F ~&#x7F;\xE2\x82\xAC\">a&lt;b&gt;&amp;c</E>",
            element->GetString(""))
      << "tab, line feed and DEL are references, the other control characters U+E000 plus their code; "
         "the space and '~' stay; code page letters are written in UTF-8";
}

// Trees only the C++ interface can build: too deep to be written (the reader would refuse the
// file), or holding itself; neither is walked once per level, and a deep one is freed.
TEST(XMLElementTest, DeepTreesAreNotWrittenAndFreeWithoutRecursion) {
  // Builds a chain of 100000 levels, far past kMaxDepth.
  auto root = Element("Root");
  auto leaf = root;
  for (int i = 0; i < 100000; ++i) {
    auto child = Element("Level");
    leaf->AddElementRef(child);
    leaf = child;
  }
  // Depth stops at one past the limit it is given, so the answer only says that the chain is too
  // deep.
  EXPECT_EQ(XMLElement::kMaxDepth + 1, root->Depth(XMLElement::kMaxDepth));
  // A tree too deep to write gives an empty string instead of text the reader would refuse.
  EXPECT_EQ("", root->GetString(""));
  // Dropping both references frees the chain, and the test relies on that freeing not recursing
  // once per level.
  leaf.reset();
  root.reset();

  auto loop = Element("Loop");
  // An element that contains itself also gives an empty string.
  loop->AddElementRef(loop);
  EXPECT_EQ("", loop->GetString(""));
  // Clearing the child list breaks the shared pointer cycle so that the element can be freed.
  loop->GetElementList().clear();

  auto fits = Element("Root");
  leaf = fits;
  // The root plus kMaxDepth − 1 levels makes exactly kMaxDepth, the deepest tree that is still
  // written.
  for (size_t i = 1; i < XMLElement::kMaxDepth; ++i) {
    auto child = Element("L");
    leaf->AddElementRef(child);
    leaf = child;
  }
  EXPECT_EQ(XMLElement::kMaxDepth, fits->Depth(XMLElement::kMaxDepth));
  EXPECT_NE("", fits->GetString(""));
}

class XMLDocumentTest : public LoggedFolderFixture {
 protected:
  // Loads the text into a fresh document named "Start".
  bool LoadText(XMLDocument& document, const std::string& text) {
    // Every call overwrites the same in.xml, so each load sees only its own text.
    testsupport::WriteBytes(folder / "in.xml", text);
    return document.Load(folder / "in.xml");
  }
};

// The loader skips the declaration and comments, and takes the file's root with its attributes in
// order. It keeps an element's text only when it comes before any child, decodes entities, and
// accepts single-quoted values.
TEST_F(XMLDocumentTest, LoadCopiesTheTreeByTheReadingRules) {
  XMLDocument document("Start");
  ASSERT_TRUE(LoadText(document,
                       "<?xml version=\"1.0\"?>\r\n<!-- saved -->\r\n<Other k=\"1\" j=\"2\" >\r\n"
                       "  <First>text</First>\r\n"
                       "  <Later><Inner/>after inner</Later>\r\n"
                       "  <!-- skipped --><Third a='x &amp; y'/>\r\n"
                       "</Other>"));
  EXPECT_EQ(0, document.GetErrorId());
  auto root = document.GetRoot();
  EXPECT_EQ("Other", root->GetName()) << "the file's root replaces the constructor's";
  ASSERT_EQ(2u, root->GetAttributeList().size());
  EXPECT_EQ("1", root->FindAttribute("k")->GetValue());
  EXPECT_EQ("j", root->GetAttributeList()[1]->GetName());
  EXPECT_EQ("", root->GetText());
  const auto& children = root->GetElementList();
  ASSERT_EQ(3u, children.size());
  EXPECT_EQ("text", children[0]->GetText());
  EXPECT_EQ("", children[1]->GetText()) << "text after a child element is dropped";
  EXPECT_EQ(1u, children[1]->GetElementList().size());
  EXPECT_EQ("x & y", children[2]->FindAttribute("a")->GetValue());

  // Save writes no declaration or comments, uses double quotes and a four-space indent, and turns
  // CRLF line ends into LF.
  ASSERT_TRUE(document.Save(folder / "out.xml"));
  EXPECT_EQ(
      "<Other k=\"1\" j=\"2\">\n"
      "    <First>text</First>\n"
      "    <Later>\n"
      "        <Inner/>\n"
      "    </Later>\n"
      "    <Third a=\"x &amp; y\"/>\n"
      "</Other>",
      testsupport::ReadBytes(folder / "out.xml"));
}

TEST_F(XMLDocumentTest, FailedLoadsLeaveTheTreeAndTellWhy) {
  // 100000 nested opening tags make the too deep case.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"unclosed", "<A><B></A>"},
      // The writer keeps both; the reader refuses a second attribute of one name.
      {"duplicate attribute", "<A k=\"1\" k=\"2\"/>"},
      {"empty", ""},
      {"declaration only", "<?xml version=\"1.0\"?><!-- nothing -->"},
      {"zero byte", std::string("<A>x</A>\0<B/>", 13)},
      {"too deep", deep},
  };

  // Each bad input leaves the document's previous tree, shown by the root's kept text, and sets a
  // nonzero error id other than the one for a file that cannot be opened.
  for (const Case& c : cases) {
    XMLDocument document("Start");
    document.GetRoot()->SetText("kept");
    EXPECT_FALSE(LoadText(document, c.text)) << c.what;
    EXPECT_NE(0, document.GetErrorId()) << c.what;
    EXPECT_NE(2, document.GetErrorId()) << c.what << ": the file could be opened";
    EXPECT_EQ("<Start>kept</Start>", document.GetRoot()->GetString("")) << c.what;
  }

  // An absent file fails with id 2 and leaves the constructor's root in place.
  XMLDocument missing("Start");
  EXPECT_FALSE(missing.Load(folder / "absent.xml"));
  EXPECT_EQ(2, missing.GetErrorId()) << "TinyXML's id for a file that cannot be opened";
  EXPECT_EQ("Start", missing.GetRoot()->GetName());
}

// Markup, quotes, control bytes, DEL, a code page letter and a double space go into both an
// attribute and a text, and all come back byte for byte.
TEST_F(XMLDocumentTest, EscapedTextReadsBackUnchanged) {
  const std::string start = "<a & \"b\" 'c'>\x01\x02\t\n\r\x7f\xe9 z";
  const std::string awkward = start + "  two";
  XMLDocument written("Root");
  written.GetRoot()->AddAttribute("Name", awkward);
  auto child = Element("T", "x" + awkward + "y");
  written.GetRoot()->AddElementRef(child);
  ASSERT_TRUE(written.Save(folder / "odd.xml"));

  XMLDocument read("Other");
  ASSERT_TRUE(read.Load(folder / "odd.xml")) << read.GetErrorId();
  // The code page letter 0xE9 is written in UTF-8 and read back as itself.
  EXPECT_NE(std::string::npos, testsupport::ReadBytes(folder / "odd.xml").find("\xc3\xa9"));
  EXPECT_EQ(awkward, read.GetRoot()->FindAttribute("Name")->GetValue());
  EXPECT_EQ("x" + awkward + "y", read.GetRoot()->GetElementList().at(0)->GetText());
}

// XML 1.0 holds no control character but tab, line feed and carriage return, not even as a
// reference: the file is one other tools read, and the characters come back all the same.
TEST_F(XMLDocumentTest, ControlCharactersReadBackFromAFileOtherToolsTake) {
  // Every byte below 0x20, plus DEL and 0x80, goes into an attribute, into a text, and into the
  // text of an element that also has a child.
  std::string controls;
  for (int c = 0; c < 0x20; ++c) controls += char(c);
  const std::string value = "a" + controls + "\x7f\x80 z";
  XMLDocument written("Root");
  written.GetRoot()->AddAttribute("Value", value);
  written.GetRoot()->AddElementRef(Element("T", controls + "b"));
  auto mixed = Element("M", "c\x0b\x0c");
  mixed->AddElementRef(Element("Child"));
  written.GetRoot()->AddElementRef(mixed);
  const std::string path = folder / "controls.xml";
  ASSERT_TRUE(written.Save(path));
  EXPECT_EQ("", testsupport::XmlCharacterFault(path));

  XMLDocument read("Other");
  ASSERT_TRUE(read.Load(path)) << read.GetErrorId();
  EXPECT_EQ(value, read.GetRoot()->FindAttribute("Value")->GetValue());
  EXPECT_EQ(controls + "b", read.GetRoot()->GetElementList().at(0)->GetText());
  EXPECT_EQ("c\x0b\x0c", read.GetRoot()->GetElementList().at(1)->GetText());
  // Writing the reread tree gives the same text as the original, so nothing was lost in either
  // direction.
  EXPECT_EQ(written.GetRoot()->GetString(""), read.GetRoot()->GetString(""));

  // Files written before keep reading: a reference to a control character is that character.
  XMLDocument older("Other");
  // A numeric reference to a control character still loads as the raw byte.
  ASSERT_TRUE(LoadText(older, "<Root Value=\"a&#x01;&#x1F;b\"/>"));
  EXPECT_EQ("a\x01\x1f" "b", older.GetRoot()->FindAttribute("Value")->GetValue());
}

// Written by Python's ElementTree (no declaration: characters past ASCII as references) and by
// its minidom (a text split by a CDATA section and a comment).
const char kElementTreeFile[] =
    "<GameState><Data><Tags><Tag Name=\"Default\"><State Name=\"caf&#233;\" Value=\"&#128512; ok\" /></Tag>"
    "</Tags><Note>line one\nline two  spaced</Note></Data></GameState>";
const char kMinidomFile[] = "<?xml version=\"1.0\" ?><s>a<![CDATA[<b>]]><!--x-->c</s>";

// UTF-8 files from other tools load into code page 1252 with whole texts. Each tree then saves,
// reloads to the same tree, and saves again to the same bytes, which are UTF-8.
TEST_F(XMLDocumentTest, OtherToolsFilesReadFromUtf8WithWholeTextsAndSaveBackTheSame) {
  XMLDocument tree("Start");
  ASSERT_TRUE(LoadText(tree, kElementTreeFile));
  const auto data = tree.GetRoot()->GetElementList().at(0);
  // data is the first child of the root, and state is reached through Tags, then Tag, then State.
  const auto state = data->GetElementList().at(0)->GetElementList().at(0)->GetElementList().at(0);
  // Read into the program's code page 1252: a character it lacks becomes '?'.
  EXPECT_EQ("caf\xe9", state->FindAttribute("Name")->GetValue());
  EXPECT_EQ("? ok", state->FindAttribute("Value")->GetValue());
  EXPECT_EQ("line one\nline two  spaced", data->GetElementList().at(1)->GetText()) << "white space is kept";

  XMLDocument split("Start");
  ASSERT_TRUE(LoadText(split, kMinidomFile));
  EXPECT_EQ("a<b>c", split.GetRoot()->GetText()) << "text nodes around a CDATA section and a comment join";

  // Texts the reader would drop or trim unless the writer protects them.
  auto blanks = Element("Blanks", " \n ");
  auto mixed = Element("Mixed", "words  ");
  mixed->AddElementRef(Element("Child", "\tindented"));
  data->AddElementRef(blanks);
  data->AddElementRef(mixed);

  // The two saves must match, and RepairUtf8 must leave the bytes unchanged.
  for (XMLDocument* document : {&tree, &split}) {
    const std::string first = folder / "first.xml";
    const std::string second = folder / "second.xml";
    ASSERT_TRUE(document->Save(first));
    XMLDocument reread("Other");
    ASSERT_TRUE(reread.Load(first)) << reread.GetErrorId();
    EXPECT_EQ(document->GetRoot()->GetString(""), reread.GetRoot()->GetString("")) << "a reload gives back the tree";
    ASSERT_TRUE(reread.Save(second));
    const std::string bytes = testsupport::ReadBytes(first);
    EXPECT_EQ(bytes, testsupport::ReadBytes(second));
    EXPECT_EQ(Tamberin::RepairUtf8(bytes), bytes) << "the file is UTF-8";
  }
  // Indices 2 and 3 of Data's children are Blanks and Mixed, appended after Tags and Note.
  XMLDocument reread("Other");
  ASSERT_TRUE(tree.Save(folder / "tree.xml"));
  ASSERT_TRUE(reread.Load(folder / "tree.xml"));
  const auto& rereadData = reread.GetRoot()->GetElementList().at(0)->GetElementList();
  EXPECT_EQ(" \n ", rereadData.at(2)->GetText());
  EXPECT_EQ("words  ", rereadData.at(3)->GetText());
  EXPECT_EQ("\tindented", rereadData.at(3)->GetElementList().at(0)->GetText());
}

// Save creates each missing folder on the way to the file, and it succeeds again once they exist.
TEST_F(XMLDocumentTest, SaveCreatesMissingFolders) {
  XMLDocument document("Root");
  const std::string path = folder / "one/two/three/file.xml";
  ASSERT_TRUE(document.Save(path));
  EXPECT_EQ("<Root/>", testsupport::ReadBytes(path));
  EXPECT_TRUE(document.Save(path)) << "existing folders are fine";
}

// The process may write only a few bytes per file, so the save fails in the middle of writing.
class FileSizeLimit {
 public:
  // Lowers only the soft file size limit and ignores SIGXFSZ, so a write past the limit fails with
  // an error instead of ending the process. The destructor restores both the limit and the signal
  // handler.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

// A failed save leaves the old file whole and leaves no temporary file, so the folder still holds
// only keep.xml.
TEST_F(XMLDocumentTest, FailedSaveKeepsThePreviousFile) {
  XMLDocument document("Root");
  document.GetRoot()->AddAttribute("Version", "1");
  const std::string path = folder / "keep.xml";
  ASSERT_TRUE(document.Save(path));

  // Each line takes about 49 bytes with its indent and newline, so 4000 lines make about 196000
  // bytes, well past the 65536-byte limit below.
  for (int i = 0; i < 4000; ++i) document.GetRoot()->AddElementRef(Element("Line", "some text to make the file long"));
  {
    // Small enough to stop the save, large enough for the log's report.
    FileSizeLimit limit(64 << 10);
    EXPECT_FALSE(document.Save(path));
  }
  EXPECT_EQ("<Root Version=\"1\"/>", testsupport::ReadBytes(path));
  EXPECT_NE(std::string::npos, Log().find("Could not save " + path)) << "the failure is reported";
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder.Path()), {})) << "no temporary file left";

  // The root plus kMaxDepth levels is one level too many. The save is refused and logged, and the
  // file keeps its old content.
  XMLDocument deep("Root");
  auto leaf = deep.GetRoot();
  for (size_t i = 0; i < XMLDocument::kMaxDepth; ++i) {
    auto child = Element("Level");
    leaf->AddElementRef(child);
    leaf = child;
  }
  EXPECT_FALSE(deep.Save(path)) << "a file the reader would refuse";
  EXPECT_EQ("<Root Version=\"1\"/>", testsupport::ReadBytes(path));
  EXPECT_NE(std::string::npos, Log().find("levels deep"));
}

// A file the reader would refuse as too large would be lost at the next load.
TEST_F(XMLDocumentTest, ATextLargerThanTheReaderTakesIsNotSaved) {
  // The escaped attribute text plus the markup around it exceeds kMaxFileSize, so the save fails
  // with a log entry, the previous file stays, and no temporary file is left.
  const std::string path = folder / "large.xml";
  XMLDocument document("Root");
  ASSERT_TRUE(document.Save(path));
  // Escaped, each '<' takes four bytes.
  document.GetRoot()->AddAttribute("Value", std::string(XMLDocument::kMaxFileSize / 4, '<'));
  EXPECT_FALSE(document.Save(path));
  EXPECT_EQ("<Root/>", testsupport::ReadBytes(path));
  EXPECT_NE(std::string::npos, Log().find("Could not save " + path + ": it would take"));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder.Path()), {})) << "no temporary file left";
}

using XMLDocumentPathTest = EngineFolderFixture;

// A relative path, with either kind of slash, resolves under the fixture's program folder for both
// Save and Load.
TEST_F(XMLDocumentPathTest, RelativePathsAreTakenFromTheProgramFolder) {
  XMLDocument document("Root");
  ASSERT_TRUE(document.Save("data\\saves/x.xml"));
  EXPECT_EQ("<Root/>", testsupport::ReadBytes(folder / "data/saves/x.xml"));
  XMLDocument read("Other");
  EXPECT_TRUE(read.Load("data/saves/x.xml"));
  EXPECT_EQ("Root", read.GetRoot()->GetName());
}

}  // namespace
