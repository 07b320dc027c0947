// Which system cursor stands for each of the game's custom cursors in the display mode that shows
// system cursors: the desktop's arrow or hand, or one of the program's cursor images, numbered
// 102 to 111 and kept as "data/cursors/<number>.bmp" beside the content.
#pragma once

#include <string>

#include "platform/Window.h"

namespace Tamberin {

struct SCursorLook {
  platform::CursorHandle handle = nullptr;
  // Whether the animation is also drawn small beside the arrow in the badge mode.
  bool drawFlag = true;
};

// The look of the named cursor, its handle made on the window; any name the table does not know
// gets the arrow.
SCursorLook LookUpCursor(platform::Window& window, const std::string& name);

// The image file of a cursor resource, relative to the content.
std::string CursorResourcePath(int number);

}  // namespace Tamberin
