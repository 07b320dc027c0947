// Reads DDS images: DXT1, DXT3 and DXT5 blocks, and 32-bit pixels with byte-aligned masks, with
// the mip levels the file declares. Every header field is checked against the buffer before
// anything is read from it; a short or lying file is simply not an image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Images/velaImage.h"

// True when the buffer starts with the DDS signature.
bool velaIsDds(const uint8_t* data, size_t size);
// False when the bytes are no DDS image this reader takes or its size does not fit
// velaImageSizeFits with maxDimension.
bool velaReadDds(const uint8_t* data, size_t size, int maxDimension, velaImage* image);
