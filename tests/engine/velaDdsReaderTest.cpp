/*
 * Feeds DDS files built by the testdds helpers to velaReadDds and checks the format found, the
 * number of 32-bit words in each mip level and the byte order of plain pixels. Each refusal starts
 * from one valid 8 x 8 DXT1 file with four levels and changes a single header field or the data
 * length, so only that change can cause the refusal.
 */
#include "engine/Images/velaDdsReader.h"

#include <gtest/gtest.h>

#include <functional>

#include "DdsFiles.h"

namespace {

using platform::PixelFormat;

// maxDimension is the largest width or height accepted; 4096 leaves every test file in reach.
bool Read(const std::vector<uint8_t>& file, velaImage* image, int maxDimension = 4096) {
  return velaReadDds(file.data(), file.size(), maxDimension, image);
}

TEST(velaDdsReader, ReadsBlocksAndPixelsWithTheirLevels) {
  struct Case {
    std::vector<uint8_t> file;
    PixelFormat format;
    std::vector<size_t> levelWords;
  };
  const Case cases[] = {
      {testdds::Dxt(PixelFormat::DXT1, 8, 8, 4), PixelFormat::DXT1, {8, 2, 2, 2}},
      {testdds::Dxt(PixelFormat::DXT3, 8, 4, 1), PixelFormat::DXT3, {8}},
      {testdds::Dxt(PixelFormat::DXT5, 5, 3, 2), PixelFormat::DXT5, {8, 4}},
      {testdds::Rgb32(4, 2, true, 3), PixelFormat::A8R8G8B8, {8, 2, 1}},
      {testdds::Rgb32(3, 3, false), PixelFormat::X8R8G8B8, {9}},
  };
  // Blocks round up and never drop below one: DXT1 8 x 8 is 4 blocks of 8 bytes, 8 words, and its
  // 4 x 4, 2 x 2 and 1 x 1 levels one block, 2 words each; DXT5 5 x 3 is 2 blocks of 16 bytes, 8
  // words.
  for (const Case& c : cases) {
    velaImage image;
    ASSERT_TRUE(Read(c.file, &image));
    EXPECT_EQ(c.format, image.format);
    std::vector<size_t> words;
    for (const auto& level : image.levels) words.push_back(level.size());
    EXPECT_EQ(c.levelWords, words);
  }

  velaImage image;
  ASSERT_TRUE(Read(testdds::Rgb32(2, 1, true), &image));
  // Pixel bytes 01 to 08 read as little-endian words; without alpha the top byte becomes 0xFF.
  EXPECT_EQ((std::vector<uint32_t>{0x04030201, 0x08070605}), std::vector<uint32_t>(image.levels[0].begin(), image.levels[0].end()));
  ASSERT_TRUE(Read(testdds::Rgb32(2, 1, false), &image));
  EXPECT_EQ((std::vector<uint32_t>{0xFF030201, 0xFF070605}), std::vector<uint32_t>(image.levels[0].begin(), image.levels[0].end()));

  // Red and blue the other way round, as some writers store them.
  std::vector<uint8_t> swapped = testdds::Rgb32(1, 1, true);
  testdds::Put32(swapped, 92, 0xFF);
  testdds::Put32(swapped, 100, 0xFF0000);
  // With the red mask on the low byte and blue on the third, bytes 01 02 03 04 come out as
  // 0x04010203.
  ASSERT_TRUE(Read(swapped, &image));
  EXPECT_EQ(0x04010203u, image.levels[0][0]);
}

TEST(velaDdsReader, RefusesShortAndLyingFiles) {
  const std::vector<uint8_t> valid = testdds::Dxt(PixelFormat::DXT1, 8, 8, 4);
  using Edit = std::function<void(std::vector<uint8_t>&)>;
  // Offsets follow the DDS header after the 4-byte signature: 4 header size, 12 height, 16 width,
  // 28 mip count, 76 to 104 the pixel format, 112 the second caps field.
  const std::pair<const char*, Edit> cases[] = {
      {"header cut short", [](std::vector<uint8_t>& f) { f.resize(127); }},
      {"last level one byte short", [](std::vector<uint8_t>& f) { f.pop_back(); }},
      {"header size", [](std::vector<uint8_t>& f) { testdds::Put32(f, 4, 123); }},
      {"pixel format size", [](std::vector<uint8_t>& f) { testdds::Put32(f, 76, 0); }},
      {"unknown block format", [](std::vector<uint8_t>& f) { std::memcpy(f.data() + 84, "DXT2", 4); }},
      {"neither blocks nor pixels", [](std::vector<uint8_t>& f) { testdds::Put32(f, 80, 0); }},
      {"cube map", [](std::vector<uint8_t>& f) { testdds::Put32(f, 112, 0x200); }},
      {"volume", [](std::vector<uint8_t>& f) { testdds::Put32(f, 112, 0x200000); }},
      {"zero width", [](std::vector<uint8_t>& f) { testdds::Put32(f, 16, 0); }},
      {"zero height", [](std::vector<uint8_t>& f) { testdds::Put32(f, 12, 0); }},
      {"huge width", [](std::vector<uint8_t>& f) { testdds::Put32(f, 16, 0x80000000u); }},
      {"more levels than the chain has", [](std::vector<uint8_t>& f) { testdds::Put32(f, 28, 5); }},
      {"more levels than the data has", [](std::vector<uint8_t>& f) { f.resize(f.size() - 8); }},
      {"larger than the data", [](std::vector<uint8_t>& f) { testdds::Put32(f, 16, 64); }},
      {"no signature", [](std::vector<uint8_t>& f) { f[0] = 'X'; }},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> file = valid;
    c.second(file);
    velaImage image;
    EXPECT_FALSE(Read(file, &image)) << c.first;
  }

  const uint32_t masks[][4] = {
      {0xFF0000, 0xFF0000, 0xFF, 0},  // two channels in one byte
      {0xFFF000, 0xFF00, 0xFF, 0},    // not one byte
      {0xFF0000, 0xFF00, 0xFF, 0xFF}, // alpha on top of blue
  };
  // The four masks sit at 92, 96, 100 and 104 for red, green, blue and alpha.
  for (const auto& mask : masks) {
    std::vector<uint8_t> file = testdds::Rgb32(2, 2, true);
    for (int i = 0; i < 4; ++i) testdds::Put32(file, 92 + size_t(i) * 4, mask[i]);
    velaImage image;
    EXPECT_FALSE(Read(file, &image)) << std::hex << mask[0] << " " << mask[1];
  }
  std::vector<uint8_t> wide = testdds::Rgb32(2, 2, false);
  testdds::Put32(wide, 88, 24);
  velaImage image;
  EXPECT_FALSE(Read(wide, &image)) << "only 32-bit pixels";
  EXPECT_FALSE(Read(testdds::Rgb32(300, 1, false), &image, 256)) << "wider than the device takes";

  std::vector<uint8_t> noLevels = testdds::Dxt(PixelFormat::DXT1, 4, 4, 2);
  testdds::Put32(noLevels, 28, 0);
  // A mip count of 0 must still read, as one level.
  ASSERT_TRUE(Read(noLevels, &image)) << "a mip count of 0 means one level";
  EXPECT_EQ(1u, image.levels.size());
}

}  // namespace
