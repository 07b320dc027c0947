/*
 * Builds input-file lines, each event as "frame action args", with keys and clicks spread over
 * several frames.
 */
#include "GameInput.h"

namespace testsupport {

std::string Key(int frame, int vk, const std::string& character) {
  return std::to_string(frame) + " key " + std::to_string(vk) + " " + character + "\n" + std::to_string(frame + 1) +
         " keyup " + std::to_string(vk) + "\n";
}

std::string Click(int frame, int x, int y) {
  // Clicking at frame 100: move at 100, down at 105, up at 107.
  return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(frame + 5) + " down 1\n" + std::to_string(frame + 7) + " up 1\n";
}

// The same two keys as FirstEpisode::StartUp.
std::string PastTheLoadingScreen() { return Key(kIntroKey, 32, "32") + Key(kPromptKey, 32, "32"); }

std::string NameAnn() { return Key(440, 65, "A") + Key(443, 78, "n") + Key(446, 78, "n") + Key(450, 13, "13"); }

}  // namespace testsupport
