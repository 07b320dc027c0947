// The pictures of the screens around the game: the studio logo of the start-up logo screen and
// its small version for the credits, the loading screen's progress bar, and the three panels of
// the comic after the level.
#pragma once

#include <string>

// Writes them all under the data folder; false when one failed.
bool WritePeripheryArt(const std::string& data);
