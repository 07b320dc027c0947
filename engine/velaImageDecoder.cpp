/*
 * Decodes an in-memory image file into a velaImage. DDS data goes to the DDS reader; any other
 * format goes through stb_image, forced to four channels, and is repacked from RGBA bytes into
 * 0xAARRGGBB words as a single level. Either path rejects sizes beyond maxDimension.
 */
#include "engine/velaImageDecoder.h"

#include <stb_image.h>

#include <climits>
#include <memory>

#include "engine/velaDdsReader.h"

int32_t velaDecodeImage(const uint8_t* data, size_t size, int maxDimension, velaImage* image) {
  if (!data || size == 0) return velaResultInvalidData;
  if (velaIsDds(data, size))
    return velaReadDds(data, size, maxDimension, image) ? velaResultOk : velaResultInvalidData;
  // stb_image takes the length as an int.
  if (size > size_t(INT_MAX)) return velaResultInvalidData;

  int width = 0, height = 0, channels = 0;
  // The header is checked first, so an oversize image is refused before its pixels are decoded.
  if (!stbi_info_from_memory(data, int(size), &width, &height, &channels) || width <= 0 || height <= 0 ||
      width > maxDimension || height > maxDimension)
    return velaResultInvalidData;
  std::unique_ptr<stbi_uc, void (*)(void*)> rgba(stbi_load_from_memory(data, int(size), &width, &height, &channels, 4),
                                                 stbi_image_free);
  if (!rgba || width <= 0 || height <= 0 || width > maxDimension || height > maxDimension)
    return velaResultInvalidData;

  velaImage result;
  result.width = width;
  result.height = height;
  result.format = platform::PixelFormat::A8R8G8B8;
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  const stbi_uc* in = rgba.get();
  for (size_t i = 0; i < pixels.size(); ++i, in += 4)
    pixels[i] = uint32_t(in[3]) << 24 | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | uint32_t(in[2]);
  result.levels.push_back(std::move(pixels));
  *image = std::move(result);
  return velaResultOk;
}
