// Bounded random mutation of image files, fed to the decoder and to Texture_FromFile: nothing may
// crash or trip the sanitizers, and whatever decodes must be self-consistent.
#include <stb_image_write.h>

#include <random>

#include "DdsFiles.h"
#include "EngineFixture.h"
#include "engine/Images/velaBmpFile.h"
#include "engine/Images/velaImageDecoder.h"

namespace {

using platform::PixelFormat;

// stb write callback: the context is the output vector, and each chunk is appended to it.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// One small valid file in each format: DDS in DXT and uncompressed 32-bit layouts, PNG, TGA and
// JPEG written by stb from a 5x3 RGBA pattern, and a 3x2 BMP.
std::vector<std::vector<uint8_t>> Seeds() {
  std::vector<uint8_t> rgba(5 * 3 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 37);
  std::vector<uint8_t> png, tga, jpg;
  stbi_write_png_to_func(Append, &png, 5, 3, 4, rgba.data(), 5 * 4);
  stbi_write_tga_to_func(Append, &tga, 5, 3, 4, rgba.data());
  stbi_write_jpg_to_func(Append, &jpg, 5, 3, 4, rgba.data(), 80);
  return {testdds::Dxt(PixelFormat::DXT1, 8, 8, 4),
          testdds::Dxt(PixelFormat::DXT5, 4, 8, 2),
          testdds::Rgb32(4, 4, true, 3),
          testdds::Rgb32(3, 2, false),
          png,
          tga,
          jpg,
          velaEncodeBmp(std::vector<uint32_t>(6, 0xFF102030), 3, 2)};
}

// Makes one to four edits: overwrite a byte, flip a bit, truncate, write a boundary value into an
// aligned 32-bit field, or copy a run of bytes elsewhere. Truncating to zero ends the edits early.
std::vector<uint8_t> Mutate(std::vector<uint8_t> data, std::mt19937& random) {
  static const uint32_t kInteresting[] = {0, 1, 2, 4, 0x7F, 0x80, 0xFF, 0x100, 0xFFFF, 0x10000,
                                          0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
  const int edits = 1 + int(random() % 4);
  for (int e = 0; e < edits && !data.empty(); ++e) {
    const size_t at = random() % data.size();
    switch (random() % 5) {
      case 0: data[at] = uint8_t(random()); break;
      case 1: data[at] ^= uint8_t(1u << (random() % 8)); break;
      case 2: data.resize(at); break;
      case 3: {  // a 32-bit field, mostly in the header where sizes live
        // Half the time the field lies within the first 128 bytes; the position is then rounded
        // down to a multiple of 4, so 13 becomes 12.
        const size_t field = (random() % 2 ? at : random() % std::min<size_t>(data.size(), 128)) & ~size_t(3);
        const uint32_t value = kInteresting[random() % std::size(kInteresting)];
        // Written little-endian; a field near the end is written only as far as the data goes.
        for (size_t i = 0; i < 4 && field + i < data.size(); ++i) data[field + i] = uint8_t(value >> (8 * i));
        break;
      }
      default: {
        // at is below the size, so the run fits; a length of 0 inserts nothing.
        const size_t length = std::min<size_t>(random() % 64, data.size() - at);
        data.insert(data.begin() + long(random() % data.size()), data.begin() + long(at),
                    data.begin() + long(at + length));
        break;
      }
    }
  }
  return data;
}

// Each level halves the size, floored at 1, and stores 4-byte words. A width of 5 gives 5, 2 and 1
// over three levels.
void ExpectConsistent(const velaImage& image, int maxDimension) {
  ASSERT_GE(image.width, 1);
  ASSERT_GE(image.height, 1);
  ASSERT_LE(image.width, maxDimension);
  ASSERT_LE(image.height, maxDimension);
  ASSERT_FALSE(image.levels.empty());
  for (size_t level = 0; level < image.levels.size(); ++level) {
    const int w = std::max(1, image.width >> level);
    const int h = std::max(1, image.height >> level);
    ASSERT_EQ(platform::LevelBytes(image.format, w, h), image.levels[level].size() * 4);
  }
}

// Every seed must decode, and every strict prefix must either fail or decode consistently. The
// same holds for 1500 mutations of each seed.
TEST(ImageDecoderFuzz, MutatedAndTruncatedFilesNeverCrash) {
  constexpr int kMaxDimension = 256;
  std::mt19937 random(20240611);
  int decoded = 0;
  for (const std::vector<uint8_t>& seed : Seeds()) {
    velaImage image;
    ASSERT_EQ(velaResultOk, velaDecodeImage(seed.data(), seed.size(), kMaxDimension, &image));
    for (size_t length = 0; length < seed.size(); ++length) {
      const std::vector<uint8_t> prefix(seed.begin(), seed.begin() + long(length));
      velaImage cut;
      if (velaDecodeImage(prefix.data(), prefix.size(), kMaxDimension, &cut) == velaResultOk)
        ExpectConsistent(cut, kMaxDimension);
    }
    for (int i = 0; i < 1500; ++i) {
      const std::vector<uint8_t> mutated = Mutate(seed, random);
      velaImage result;
      if (velaDecodeImage(mutated.data(), mutated.size(), kMaxDimension, &result) != velaResultOk) continue;
      ++decoded;
      ExpectConsistent(result, kMaxDimension);
    }
  }
  // At least one mutation decoded, so the consistency checks actually ran.
  EXPECT_GT(decoded, 0) << "the mutations leave some files readable";
}

using TextureFromFileFuzz = EngineFixture;

// With a 256 texture limit, each mutated file either yields a texture with an image width, which
// is then deleted, or fails with the texture message. i % 2 alternates the third argument.
TEST_F(TextureFromFileFuzz, MutatedFilesLoadOrFailWithTheMessage) {
  graphics->caps.maxTextureSize = 256;
  Initiate();
  std::mt19937 random(7);
  for (const std::vector<uint8_t>& seed : Seeds())
    for (int i = 0; i < 150; ++i) {
      const std::vector<uint8_t> mutated = Mutate(seed, random);
      if (mutated.empty()) continue;
      const velaTexture texture =
          vela->Texture_FromFile(reinterpret_cast<const char*>(mutated.data()), uint32_t(mutated.size()), i % 2);
      if (texture) {
        EXPECT_GT(vela->Texture_Width(texture, true), 0);
        vela->Texture_Delete(texture);
      } else {
        EXPECT_EQ(0, std::string(vela->System_GetLastError()).find("Can't create texture, HRESULT1 = "));
      }
    }
  // Every texture made was freed through Texture_Delete, so none is left on the device.
  EXPECT_TRUE(graphics->textures.empty()) << "every texture made was deleted again";
}

}  // namespace
