// The debug overlay's look of one play-field object: task objects and zones ("area..." objects)
// are tinted while the overlay is on, and put back to their play look when it goes off.
#pragma once

#include <cstdint>
#include <string>

namespace Tamberin {

struct SOverlayLook {
  bool changes = false;
  // -1 keeps the sprite's blend mode.
  int blend = -1;
  uint32_t color = 0;
};

// `zones` false while the console is shown: zones are then left alone.
SOverlayLook OverlayLook(const std::string& name, bool isTaskObject, bool overlayOn, bool zones);

}  // namespace Tamberin
