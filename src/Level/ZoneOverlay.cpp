/*
 * Chooses how the debug overlay recolours an object: task objects get one of two fixed
 * blend-and-colour pairs, and "area" zones, when handled, get a tint picked by name prefix while
 * the overlay is on.
 */
#include "src/Level/ZoneOverlay.h"

namespace Tamberin {

namespace {

// A prefix test: rfind from position 0 can only match at the start.
bool Begins(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

uint32_t ZoneColor(const std::string& name) {
  if (Begins(name, "area_HO")) return 0x51FFFF00u;
  if (Begins(name, "area_tool")) return 0x5100FF00u;
  if (Begins(name, "area_zoom")) return 0x5100FFFFu;
  if (Begins(name, "area_to_scene") || Begins(name, "area_back_to_scene")) return 0x510000FFu;
  return 0x51FF0000u;
}

}  // namespace

SOverlayLook OverlayLook(const std::string& name, bool isTaskObject, bool overlayOn, bool zones) {
  if (isTaskObject) return overlayOn ? SOverlayLook{true, 3, 0xFF888800u} : SOverlayLook{true, 2, 0xFFFFFFFFu};
  if (!zones || !Begins(name, "area")) return {};
  return {true, -1, overlayOn ? ZoneColor(name) : 0x01FFFFFFu};
}

}  // namespace Tamberin
