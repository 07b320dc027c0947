// The button tests' resources: one 60 x 20 texture holding three 20 x 20 sprites side by side,
// "Up" red, "Over" green and "Down" blue, each with a transparent 4 x 4 top-left corner and its
// hot spot in the middle. Written before the harness starts, since the engine reads its resource
// script then.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "../Tamberin/Core/TextureFiles.h"

namespace testsupport {

constexpr uint32_t kUpColour = 0xFFFF0000;
constexpr uint32_t kOverColour = 0xFF00FF00;
constexpr uint32_t kDownColour = 0xFF0000FF;

inline void WriteButtonSprites(const std::string& folder, const std::string& resourceScript) {
  const uint32_t colours[3] = {kUpColour, kOverColour, kDownColour};
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) pixels.push_back(x % 20 < 4 && y < 4 ? 0u : colours[x / 20]);
  WriteImage(folder + "/buttons.png", 60, 20, pixels);
  std::ofstream script(folder + "/" + resourceScript);
  const char* names[3] = {"Up", "Over", "Down"};
  for (int i = 0; i < 3; ++i)
    script << "Sprite " << names[i] << " { texture = \"buttons.png\" rect = " << 20 * i
           << ", 0, 20, 20 hotspot = 10, 10 }\n";
}

}  // namespace testsupport
