// The input file of test runs: each action as the window message it becomes, the frame order, and
// the lines it refuses.
#include "src/Launch/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::WindowMessageType;
using Tamberin::ParseInputScript;
using Tamberin::SScriptedInput;

// The script lists its lines out of frame order, and the parser gives them back sorted by frame.
// Lines of the same frame keep their file order, so frame 10's move comes before its button press.
// The comment and the blank line make no events, which is why ten lines yield eight.
TEST(InputScript, ActionsBecomeMessagesInFrameOrder) {
  std::vector<SScriptedInput> events;
  std::string error;
  ASSERT_TRUE(ParseInputScript("# a comment\n\n20 key 65 a\n10 move 512 600\n10 down 1\n22 keyup 65\n"
                               "30 key 13\n31 key 48 49\n12 up 4\n40 close\n",
                               &events, &error))
      << error;
  ASSERT_EQ(8u, events.size());
  // In each row, key holds the key code or button number. A one-letter field such as "a" gives
  // that character in chr, while "49" gives the code 49.
  const struct {
    int frame;
    WindowMessageType type;
    int key, chr, x, y;
  } expected[] = {{10, WindowMessageType::MouseMove, 0, 0, 512, 600}, {10, WindowMessageType::ButtonDown, 1, 0, 0, 0},
                  {12, WindowMessageType::ButtonUp, 4, 0, 0, 0},      {20, WindowMessageType::KeyDown, 65, 'a', 0, 0},
                  {22, WindowMessageType::KeyUp, 65, 0, 0, 0},        {30, WindowMessageType::KeyDown, 13, 0, 0, 0},
                  {31, WindowMessageType::KeyDown, 48, 49, 0, 0}, {40, WindowMessageType::Close, 0, 0, 0, 0}};
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(expected[i].frame, events[i].frame) << i;
    EXPECT_EQ(expected[i].type, events[i].message.type) << i;
    EXPECT_EQ(expected[i].key, events[i].message.key) << i;
    EXPECT_EQ(expected[i].chr, events[i].message.chr) << i;
    EXPECT_EQ(expected[i].x, events[i].message.x) << i;
    EXPECT_EQ(expected[i].y, events[i].message.y) << i;
  }
}

TEST(InputScript, ABadLineIsNamedAndNothingIsKept) {
  // Frame 0, a frame that is not a whole number, an unknown action, a missing or extra field, key
  // code 300, a three-letter character and button 3 are each refused.
  for (const char* line : {"0 move 1 2", "x move 1 2", "5 jump", "5 down 3", "5 move 1", "5 key 300",
                           "5 key 65 abc", "5 keyup 65 66", "5.5 up 1", "5 close 1"}) {
    std::vector<SScriptedInput> events;
    std::string error;
    EXPECT_FALSE(ParseInputScript(std::string("1 move 0 0\n") + line + "\n", &events, &error)) << line;
    EXPECT_NE(std::string::npos, error.find("line 2")) << error;
    EXPECT_TRUE(events.empty());
  }
}

}  // namespace
