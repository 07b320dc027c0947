// The desktop services the framework's helpers use: the display's size, the clipboard (its UTF-8
// text converted to the program's code page) and the user's documents folder.
#pragma once

#include <string>

namespace platform {

// The size of the first display's desktop mode; false when the video system cannot tell.
bool PrimaryDisplaySize(int* width, int* height);

// Needs the video system started (the engine window does that).
bool ClipboardHasText();
// Empty when the clipboard holds no text.
std::string ClipboardText();

// The user's documents folder without a trailing '/': $XDG_DOCUMENTS_DIR, else its entry in the
// user-dirs file, when either names an existing folder; else ~/Documents when it exists; else the
// home folder. Empty without a home folder.
std::string DocumentsFolder();

}  // namespace platform
