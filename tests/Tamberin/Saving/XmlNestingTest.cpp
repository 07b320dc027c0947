#include "Tamberin/Saving/XmlNesting.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

namespace {

TEST(XmlNestingTest, CountsOnlyWhatTheParserOpens) {
  struct Case {
    const char* text;
    size_t depth;
  } cases[] = {
      {"", 0},
      {"<A/>", 0},
      {"<A><B/><B/><B></B></A>", 2},
      {"<A x=\"/>\" y='>'><B/></A>", 1},
      {"<A><!-- <B><C><D> --></A>", 1},
      {"<A><![CDATA[<B><C>]]></A>", 1},
      {"<!DOCTYPE A \"></A>\"><A><B></B></A>", 2},
      {"<?xml version=\"></A>\"?><A><B>", 2},
      {"<?xml other\"x><A><B>\"?>", 2},
      {"<?pi \"><A><B></B>", 2},
      {"<A>text with > and /> in it<B>", 2},
      {"<A>< B><1></A>", 1},
      {"<A><B><C></C></B><B/></A>", 3},
      {"<A><\xe9><\xe9>", 3},
      // The comment's end is looked for after its whole opener.
      {"<A><!--></A>--><B><!--></B>--><C>", 3},
      {"<A><!---></A>--><B><!---></B>--><C>", 3},
      {"<A><!----></A><B>", 1},
      {"<A><![CDATA[]]></A><B>", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.depth, Tamberin::XmlNestingDepth(c.text)) << c.text;
}

// The levels of elements in what the parser built; a failed parse keeps what it built so far.
size_t TreeDepth(const TiXmlNode& node) {
  size_t deepest = 0;
  for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling())
    if (child->ToElement()) deepest = std::max(deepest, 1 + TreeDepth(*child));
  return deepest;
}

// The parser descends once per element it meets; the count may miss only the innermost one (an
// element closed by "/>" is met but does not stay open).
TEST(XmlNestingTest, NeverCountsFewerLevelsThanTheParserDescends) {
  const char* const pieces[] = {"<a>",  "</a>", "<b x='1'>", "<c/>", "<!--", "<!-->", "<!--->", "-->",
                                "--",   "<![CDATA[", "]]>", "<?xml version='1'", "?>", "<!DOCTYPE", "<?pi",
                                ">",    "/>",   "\"",   "'",  " ", "t", "=", "<", "&amp;"};
  TiXmlBase::SetCondenseWhiteSpace(false);
  std::mt19937 random(40);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int count = 4 + int(random() % 40); count > 0; --count) text += pieces[random() % std::size(pieces)];
    TiXmlDocument parsed;
    parsed.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_LE(TreeDepth(parsed), Tamberin::XmlNestingDepth(text) + 1) << text;
  }
}

}  // namespace
