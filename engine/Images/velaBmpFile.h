// Encodes pixels as a Windows BMP file: 24 bits a pixel, uncompressed, rows bottom-up and padded
// to four bytes.
#pragma once

#include <cstdint>
#include <vector>

// pixels: width x height values 0xAARRGGBB, rows top-down; alpha is dropped.
std::vector<uint8_t> velaEncodeBmp(const std::vector<uint32_t>& pixels, int width, int height);
