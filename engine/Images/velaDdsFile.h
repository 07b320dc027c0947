// Encodes pixels as a DDS file of one level of 32-bit A8R8G8B8 pixels, the form velaReadDds reads
// back word for word: the way to hand pixels made in memory to Texture_FromFile.
#pragma once

#include <cstdint>
#include <vector>

// pixels: width x height values 0xAARRGGBB, rows top-down.
std::vector<uint8_t> velaEncodeDds(const uint32_t* pixels, int width, int height);
