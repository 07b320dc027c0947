/*
 * Turns image bytes into a velaImage. DDS goes to velaReadDds and anything else to stb_image,
 * whose header is sized first so an oversized image is refused before decoding. The decoded RGBA
 * buffer is reordered in place into 0xAARRGGBB words and handed over without a copy.
 */
#include "engine/Images/velaImageDecoder.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

#include "engine/Images/velaDdsReader.h"

int32_t velaDecodeImage(const uint8_t* data, size_t size, int maxDimension, velaImage* image) {
  if (!data || size == 0) return velaResultInvalidData;
  if (velaIsDds(data, size))
    return velaReadDds(data, size, maxDimension, image) ? velaResultOk : velaResultInvalidData;
  // stb_image takes an int length, so buffers beyond INT_MAX are refused.
  if (size > size_t(INT_MAX)) return velaResultInvalidData;

  // The header alone says how much the decoder would take: refuse before it takes it.
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, int(size), &width, &height, &channels) ||
      !velaImageSizeFits(width, height, maxDimension))
    return velaResultInvalidData;
  stbi_uc* rgba = stbi_load_from_memory(data, int(size), &width, &height, &channels, 4);
  // Wrapped before the null test, so stbi_image_free runs on every return from here on.
  velaImageLevel pixels(reinterpret_cast<uint32_t*>(rgba), size_t(width) * size_t(height), stbi_image_free);
  if (!rgba || !velaImageSizeFits(width, height, maxDimension)) return velaResultInvalidData;

  // R, G, B, A bytes become 0xAARRGGBB words in place.
  for (uint32_t& pixel : pixels) {
    unsigned char bytes[4];
    std::memcpy(bytes, &pixel, 4);
    pixel = uint32_t(bytes[3]) << 24 | uint32_t(bytes[0]) << 16 | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]);
  }
  velaImage result;
  result.width = width;
  result.height = height;
  result.format = platform::PixelFormat::A8R8G8B8;
  result.levels.push_back(std::move(pixels));
  *image = std::move(result);
  return velaResultOk;
}
