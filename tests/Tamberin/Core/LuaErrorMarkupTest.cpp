/*
 * Checks how MarkUpLuaError turns a Lua message and traceback into log HTML. It starts with a bold
 * "Lua error:", bolds the stack headings whatever their case, ends lines with <br />, and escapes
 * all other text. The message goes first, followed by a "stack:" heading, unless the traceback
 * already begins with the message.
 */
#include <gtest/gtest.h>

#include "Tamberin/Core/Log/LuaErrorMarkup.h"

namespace {

TEST(LuaErrorMarkup, Cases) {
  struct Case {
    const char* what;
    std::string message;
    std::string traceback;
    std::string expected;
  };
  // An empty message and traceback leave only the heading.
  const Case cases[] = {
      {"a traceback that begins with its message stands alone", "a.lua:3: boom",
       "a.lua:3: boom\nstack traceback:\n\t[C]: ?",
       "<strong>Lua error:</strong> a.lua:3: boom<br />\n<strong>stack traceback:</strong><br />\n\t[C]: ?"},
      {"otherwise the message comes first, with stack: marked up whatever its case", "Stack: full",
       "stack traceback:\n\t[C]: ?",
       "<strong>Lua error:</strong> <strong>stack:</strong> full<br />\n<strong>stack:</strong><br />\n"
       "<strong>stack traceback:</strong><br />\n\t[C]: ?"},
      {"headings are found ignoring case", "x", "x\nSTACK TRACEBACK:\nLUA ERROR: again",
       "<strong>Lua error:</strong> x<br />\n<strong>stack traceback:</strong><br />\n<strong>Lua error:</strong> again"},
      {"an empty message gives whatever traceback exists", "", "", "<strong>Lua error:</strong> "},
      {"outside text never becomes markup", "<b>&\"", "t:1: in function <t:1>",
       "<strong>Lua error:</strong> &lt;b&gt;&amp;&quot;<br />\n<strong>stack:</strong><br />\nt:1: in function &lt;t:1&gt;"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, Tamberin::MarkUpLuaError(c.message, c.traceback)) << c.what;
}

}  // namespace
