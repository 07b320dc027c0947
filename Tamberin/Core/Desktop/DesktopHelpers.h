// Core/Desktop/: the desktop helpers the scripts call. Depends on platform/, luabind and Log/,
// Script/ and Utils/.
//
// Extras the game's scripts hand out from the program's folder: a wallpaper picture that fits the
// screen, a screen saver and a copy of a file in the player's documents folder. This desktop has
// no common wallpaper or screen-saver setting, so those two say in the HTML log what they would
// have set.
#pragma once

#include <string>

namespace Tamberin {

// Of four names, the one for the screen: a 4:3 screen 1024 wide, a narrower 4:3 screen, a wider
// 4:3 screen, any other aspect.
const std::string& ChooseWallpaper(int width, int height, const std::string& at1024, const std::string& narrower,
                                   const std::string& wider, const std::string& other);

// The base name followed by the suffix of the screen's size ("-1024x768.bmp" and so on).
void SetSystemWallpaper(const std::string& baseName);
void SetSystemWallpaper(const std::string& at1024, const std::string& narrower, const std::string& wider,
                        const std::string& other);
// Never starts a program: a name ending in ".exe" gets a Warning.
void SetSystemScreenSaver(const std::string& name);
// Copies a file below the program's folder into the documents folder under a plain file name,
// replacing what is there. False, with a Warning, when either name is refused or the copy fails.
bool SaveResourceIntoMyDocumetsFolder(const std::string& source, const std::string& target);

}  // namespace Tamberin
