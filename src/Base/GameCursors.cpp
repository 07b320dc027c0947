#include "src/Base/GameCursors.h"

namespace Tamberin {

namespace {

// The system hand and the arrow have no resource number.
constexpr int kHand = -1;
constexpr int kArrow = 0;

struct SCursorEntry {
  const char* name;
  int resource;
};

const SCursorEntry kCursors[] = {
    {"CursorActive", kHand},         {"CursorGlass", 107},          {"CursorDefault", kArrow},
    {"CursorDoorLeft", 104},         {"CursorDoorRight", 108},      {"CursorDoorUp", 111},
    {"CursorDoorDown", 102},         {"CursorDoorRightUp", 110},    {"CursorDoorRightDown", 109},
    {"CursorDoorLeftUp", 106},       {"CursorDoorLeftDown", 105},
};

// Where each image's hot spot lies: the tip of the pointer (103), the lens centre of the glass
// (107), the middle of each door arrow.
struct SHotSpot {
  int resource, x, y;
};

const SHotSpot kHotSpots[] = {
    {102, 16, 16}, {103, 1, 1},   {104, 16, 16}, {105, 16, 16}, {106, 16, 16},
    {107, 12, 12}, {108, 16, 16}, {109, 16, 16}, {110, 16, 16}, {111, 16, 16},
};

platform::CursorHandle ResourceCursor(platform::Window& window, int number) {
  for (const SHotSpot& spot : kHotSpots)
    if (spot.resource == number) return window.ImageCursor(CursorResourcePath(number).c_str(), spot.x, spot.y);
  return window.ArrowCursor();
}

}  // namespace

std::string CursorResourcePath(int number) { return "data/cursors/" + std::to_string(number) + ".bmp"; }

SCursorLook LookUpCursor(platform::Window& window, const std::string& name) {
  SCursorLook look;
  look.handle = window.ArrowCursor();
  for (const SCursorEntry& entry : kCursors) {
    if (name != entry.name) continue;
    if (entry.resource == kHand)
      look.handle = window.HandCursor();
    else if (entry.resource == kArrow)
      look.drawFlag = false;
    else
      look.handle = ResourceCursor(window, entry.resource);
    break;
  }
  return look;
}

}  // namespace Tamberin
