// Where the game's content (app.ini, data/) is found, whatever the working folder: the folder the
// environment names, else the program's own folder when the content is installed beside it, else
// the source tree the program was built from.
#pragma once

#include <string>

namespace Tamberin {

// `named` is GAME_CONTENT_ROOT (null or empty when unset), taken relative to the working folder
// and given back absolute, its ".." left for the system; a folder holds content when it has
// "data/Scripts/GameInit.lua".
std::string FindContentRoot(const char* named, const std::string& programFolder, const std::string& builtFrom);

}  // namespace Tamberin
