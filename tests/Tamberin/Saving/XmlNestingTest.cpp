#include "Tamberin/Saving/XmlNesting.h"

#include <gtest/gtest.h>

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
  };
  for (const Case& c : cases) EXPECT_EQ(c.depth, Tamberin::XmlNestingDepth(c.text)) << c.text;
}

}  // namespace
