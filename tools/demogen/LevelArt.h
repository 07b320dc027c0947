// The pictures of the demo's hidden-object level: the room, the objects to find, the chest and
// the key, the HUD panel with its hint button, the hint strip, and the found objects' particle
// tail.
#pragma once

#include <string>

// Writes them all under the data folder; false when a file could not be written.
bool WriteLevelArt(const std::string& data);
