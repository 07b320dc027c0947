// engine/Images/: image decoding. Depends on platform/ and stb_image.
//
// Turns image file bytes into a velaImage: DDS through our own reader, everything else (PNG, JPEG,
// BMP, TGA and the rest stb_image knows) through stb_image, as 32-bit pixels with alpha. Safe on
// any bytes; a size that does not fit velaImageSizeFits (sides up to maxDimension) is refused
// from the header, before anything is allocated for it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Images/velaImage.h"

// Result codes, as signed 32-bit numbers: 0 success, else why the bytes made no texture.
constexpr int32_t velaResultOk = 0;
constexpr int32_t velaResultInvalidData = int32_t(0x88760B59);
constexpr int32_t velaResultNotAvailable = int32_t(0x8876086A);

int32_t velaDecodeImage(const uint8_t* data, size_t size, int maxDimension, velaImage* image);
