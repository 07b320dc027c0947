// Lines of the real program's input file: each line is "frame action args", delivered before that
// frame is updated.
#pragma once

#include <string>

namespace testsupport {

// A key pressed in the frame and let go in the next; `character` is what it types.
std::string Key(int frame, int vk, const std::string& character);

// The mouse arrives, and five frames later the left button goes down for two frames.
std::string Click(int frame, int x, int y);

// How every start begins: the logo lasts 2 s; the intro it makes way for starts at frame 122 and
// a key at kIntroKey ends it; the loading screen counts from frame 232 and shows its prompt at 406,
// which a key at kPromptKey answers.
constexpr int kIntroKey = 230, kPromptKey = 420;
std::string PastTheLoadingScreen();

// On the new player's screen that follows in a first start: "Ann" typed and Enter, by frame 451.
std::string NameAnn();

}  // namespace testsupport
