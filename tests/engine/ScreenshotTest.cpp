// Screenshots: the BMP encoding, when the picture is taken, and how it is named.
#include <stb_image.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "engine/Images/velaBmpFile.h"

namespace {

// Tests the 24-bit BMP encoder byte by byte and again through stb_image, then screenshot requests
// made through the engine fixture. A request only records a path, and the picture is written when
// the next scene on the back buffer finishes. A request is served once, goes through the path
// resolver, and is dropped if it comes before a device exists; with no name, the first free
// shotNNN.bmp in the program folder is used. Read32 reads a little-endian 32-bit header field.
uint32_t Read32(const std::vector<uint8_t>& file, size_t offset) {
  return uint32_t(file[offset]) | uint32_t(file[offset + 1]) << 8 | uint32_t(file[offset + 2]) << 16 |
         uint32_t(file[offset + 3]) << 24;
}

TEST(velaBmpFile, TwentyFourBitRowsBottomUpPaddedToFourBytes) {
  // The pixels are 0xAARRGGBB. The file stores only blue, green and red, and it stores the bottom
  // row first.
  const std::vector<uint32_t> pixels = {0xFF010203, 0xFF040506, 0xFF070809,   // top row
                                        0x80112233, 0x80445566, 0x80778899};  // bottom row
  const std::vector<uint8_t> file = velaEncodeBmp(pixels, 3, 2);
  // A 54-byte header plus 2 rows; each row is 3 pixels * 3 bytes = 9 bytes, padded to 12.
  ASSERT_EQ(54u + 2 * 12, file.size());
  EXPECT_EQ('B', file[0]);
  EXPECT_EQ('M', file[1]);
  EXPECT_EQ(file.size(), Read32(file, 2));
  EXPECT_EQ(54u, Read32(file, 10));
  EXPECT_EQ(3u, Read32(file, 18));
  EXPECT_EQ(2u, Read32(file, 22)) << "positive height: bottom-up";
  EXPECT_EQ(24u, Read32(file, 28) & 0xFFFF);
  EXPECT_EQ(0u, Read32(file, 30)) << "uncompressed";
  const std::vector<uint8_t> firstRow(file.begin() + 54, file.begin() + 66);
  // The first stored row is the bottom one, in B,G,R order: 0x80112233 gives 33 22 11. Three zero
  // bytes pad the row to 12.
  EXPECT_EQ((std::vector<uint8_t>{0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0}), firstRow);

  int width = 0, height = 0, channels = 0;
  stbi_uc* decoded = stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &channels, 3);
  ASSERT_NE(nullptr, decoded);
  // stb_image returns RGB rows from the top: byte 0 is the red of the top-left pixel 0x01, and
  // byte 17 = (1*3+2)*3+2 is the blue of the last pixel, 0x99.
  EXPECT_EQ(0x01, decoded[0]);
  EXPECT_EQ(0x99, decoded[17]);
  stbi_image_free(decoded);
}

using ScreenshotTest = EngineFixture;

TEST_F(ScreenshotTest, TakenAtTheEndOfTheNextBackBufferScene) {
  Initiate();
  const std::string path = TempPath("picture.bmp");
  // This only queues the request; no file exists until a back-buffer scene finishes.
  vela->System_SaveScreenshot(path.c_str());
  const velaTarget target = vela->Target_New(16, 16, false);
  ASSERT_TRUE(vela->Gfx_BeginScene(target));
  vela->Gfx_FinishScene();
  EXPECT_FALSE(std::filesystem::exists(path)) << "a render target scene is not the picture";

  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_ClearScreen(0xFF123456);
  EXPECT_FALSE(std::filesystem::exists(path));
  vela->Gfx_FinishScene();
  int width = 0, height = 0, channels = 0;
  stbi_uc* image = stbi_load(path.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(800, width);
  EXPECT_EQ(600, height);
  EXPECT_EQ(0x12, image[0]);
  // The clear colour 0xFF123456 puts red 0x12 in the first byte and blue 0x56 in the last byte of
  // the last pixel.
  EXPECT_EQ(0x56, image[(800 * 600 - 1) * 3 + 2]);
  stbi_image_free(image);

  std::filesystem::remove(path);
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_FinishScene();
  EXPECT_FALSE(std::filesystem::exists(path)) << "one request, one picture";
}

TEST_F(ScreenshotTest, AGivenNameGoesThroughThePathResolver) {
  Initiate();
  std::filesystem::create_directory(TempPath("Shots"));
  // The path differs from the real folder "Shots" in case and uses a backslash; the resolver still
  // writes into that folder.
  vela->System_SaveScreenshot(TempPath("SHOTS\\picture.bmp").c_str());
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_FinishScene();
  EXPECT_TRUE(std::filesystem::exists(TempPath("Shots/picture.bmp")));
}

TEST_F(ScreenshotTest, NothingWithoutADeviceAndAFailedSaveIsLogged) {
  // This request comes before Initiate, with no device, so the scene afterwards writes nothing.
  vela->System_SaveScreenshot(TempPath("early.bmp").c_str());
  Initiate();
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_FinishScene();
  EXPECT_FALSE(std::filesystem::exists(TempPath("early.bmp")));

  const std::string unwritable = TempPath("missing/folder/shot.bmp");
  vela->System_SaveScreenshot(unwritable.c_str());
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_FinishScene();
  // The failed write is reported as the newest log line, with the path it was given.
  EXPECT_EQ("Can't save screenshot " + unwritable, LogLines().back());
}

TEST_F(ScreenshotTest, AutomaticNamesCountTheShotsInTheProgramFolder) {
  Initiate();
  vela->System_SaveScreenshot(nullptr);
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_FinishScene();
  EXPECT_TRUE(std::filesystem::exists(TempPath("shot000.bmp")));

  // shot001 is taken, so the next automatic name skips to shot002.
  std::ofstream(TempPath("shot001.bmp")) << "x";
  vela->System_SaveScreenshot(nullptr);
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_FinishScene();
  EXPECT_TRUE(std::filesystem::exists(TempPath("shot002.bmp")));
}

}  // namespace
