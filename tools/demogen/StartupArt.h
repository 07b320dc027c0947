// The pictures the game shows from start-up to the menu: the three animated cursors, the ten
// cursor images of the system cursor mode ("cursors/<number>.bmp"), the window icon (the BMP file
// "101" beside the content), the logo with the title, the menu's button faces and its backdrop.
#pragma once

#include <string>

// Writes them all under the data folder (the icon into its parent); false when one failed.
bool WriteStartupArt(const std::string& data);
