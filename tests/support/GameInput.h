// Lines of the real program's input file: each line is "frame action args", delivered before that
// frame is updated.
#pragma once

#include <string>

namespace testsupport {

// A key pressed in the frame and let go in the next; `character` is what it types.
std::string Key(int frame, int vk, const std::string& character);

// The mouse arrives, and five frames later the left button goes down for two frames.
std::string Click(int frame, int x, int y);

}  // namespace testsupport
