// Packed YCbCr pixels (Y in bits 16-23, Cb in bits 8-15, Cr in bits 0-7, studio range) turned
// into opaque ARGB with the integer BT.601 formula.
#pragma once

#include <cstdint>

namespace platform {

uint32_t YCbCrToArgb(uint32_t packed);

// Converts `width` x `height` packed pixels row by row into `argb`, whose rows are `pitch` pixels
// apart. A run of equal pixels is converted once.
void ConvertPicture(const uint32_t* packed, int width, int height, uint32_t* argb, int pitch);

}  // namespace platform
