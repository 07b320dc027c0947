// Textures and render targets on the recording device: sizes, loading from memory, locks, and
// the loading thread.
#include <stb_image_write.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "DdsFiles.h"
#include "EngineFixture.h"
#include "TestZip.h"

namespace {

using platform::PixelFormat;
using TexturesTest = EngineFixture;

// Encodes a width by height RGBA image with every byte 0x80 as an in-memory PNG; stb passes the
// encoded bytes to the lambda in pieces, which are appended to file. E.g. Png(3, 2) decodes to six
// pixels of 0x80808080.
std::vector<uint8_t> Png(int width, int height) {
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 0x80);
  std::vector<uint8_t> file;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &file, width, height, 4, rgba.data(), width * 4);
  return file;
}

// A valid grey PNG of blank rows: a few kilobytes of file for any number of pixels.
std::vector<uint8_t> BlankPng(uint32_t width, uint32_t height) {
  // PNG lengths, sizes and CRCs are big-endian, so the most significant byte goes first.
  auto put32 = [](std::vector<uint8_t>* out, uint32_t word) {
    out->insert(out->end(), {uint8_t(word >> 24), uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)});
  };
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // A chunk is its length, then its four-byte type and body, then a CRC over type and body but not
  // the length.
  auto chunk = [&](const char* type, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    put32(&file, uint32_t(body.size()));
    file.insert(file.end(), typed.begin(), typed.end());
    put32(&file, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
  };
  std::vector<uint8_t> header;
  put32(&header, width);
  put32(&header, height);
  header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit grey, no interlace
  chunk("IHDR", header);
  // Each row is a filter byte and width zero bytes, all compressed into one stream.
  z_stream stream{};
  deflateInit(&stream, Z_BEST_COMPRESSION);
  // One row is a filter byte of 0 and width grey bytes of 0, e.g. 16385 bytes for width 16384.
  const std::vector<uint8_t> row(width + 1, 0);
  std::vector<uint8_t> packed(64 * 1024);
  std::vector<uint8_t> data;
  // Runs height + 1 times: the last pass feeds no input and uses Z_FINISH to close the stream.
  for (uint32_t y = 0; y <= height; ++y) {
    stream.next_in = const_cast<Bytef*>(row.data());
    stream.avail_in = y < height ? uInt(row.size()) : 0;
    const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
    // Deflate is called again while it fills the whole 64 KiB buffer, since a full buffer may mean
    // more output is pending; only the bytes up to next_out are kept.
    do {
      stream.next_out = packed.data();
      stream.avail_out = uInt(packed.size());
      deflate(&stream, flush);
      data.insert(data.end(), packed.data(), stream.next_out);
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  chunk("IDAT", data);
  chunk("IEND", {});
  return file;
}

velaTexture Load(VELA* vela, const std::vector<uint8_t>& file, bool mipmaps = false) {
  // The bytes themselves are passed as the file argument along with their size; the by-name tests
  // pass a path and size 0 instead.
  return vela->Texture_FromFile(reinterpret_cast<const char*>(file.data()), uint32_t(file.size()), mipmaps);
}

TEST_F(TexturesTest, ImageSizeAndSurfaceSizeWithAndWithoutPowerOfTwoRounding) {
  // Each pass starts a fresh device with or without power-of-two rounding, and System_Finish at
  // its end lets the next Initiate start clean.
  for (bool rounding : {false, true}) {
    SCOPED_TRACE(rounding ? "rounding" : "exact");
    graphics->caps.powerOfTwoTextures = rounding;
    Initiate();
    const velaTexture image = Load(vela, Png(300, 200));
    ASSERT_NE(0u, image) << vela->System_GetLastError();
    EXPECT_EQ(300, vela->Texture_Width(image, true));
    EXPECT_EQ(200, vela->Texture_Height(image, true));
    // The false form gives the surface size: with rounding 300 becomes 512 and 200 becomes 256.
    EXPECT_EQ(rounding ? 512 : 300, vela->Texture_Width(image, false));
    EXPECT_EQ(rounding ? 256 : 200, vela->Texture_Height(image, false));
    const velaTexture exact = Load(vela, Png(256, 128));
    EXPECT_EQ(256, vela->Texture_Width(exact, false)) << "powers of two stay as they are";
    EXPECT_EQ(128, vela->Texture_Height(exact, false));

    const velaTexture empty = vela->Texture_New(100, 60);
    ASSERT_NE(0u, empty);
    // Texture_New makes a surface with no image, so the image size reads 0; its 100x60 surface
    // rounds to 128x64.
    EXPECT_EQ(0, vela->Texture_Width(empty, true)) << "no image, no image size";
    EXPECT_EQ(rounding ? 128 : 100, vela->Texture_Width(empty, false));
    EXPECT_EQ(rounding ? 64 : 60, vela->Texture_Height(empty, false));

    vela->Texture_Delete(image);
    EXPECT_EQ(0, vela->Texture_Width(image, false)) << "a deleted handle finds nothing";
    EXPECT_EQ(0, vela->Texture_Height(image, true));
    vela->System_Finish();
  }
}

TEST_F(TexturesTest, ImagePixelsArriveInTheDevicesTexture) {
  Initiate();
  const velaTexture texture = Load(vela, Png(3, 2), true);
  ASSERT_NE(0u, texture);
  ASSERT_EQ(1u, graphics->textures.size());
  // Exactly one device texture exists, so begin() is the one just loaded; 3x2 gives six pixels of
  // 0x80 bytes each.
  const auto& stored = graphics->textures.begin()->second;
  EXPECT_EQ(PixelFormat::A8R8G8B8, stored.desc.format);
  EXPECT_EQ(0, stored.desc.levels) << "a full mip chain when asked for";
  EXPECT_EQ(1, stored.mipmapGenerations);
  EXPECT_EQ(std::vector<uint32_t>(6, 0x80808080), stored.pixels);
}

TEST_F(TexturesTest, FailuresReportTheirMessages) {
  Initiate();
  const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  EXPECT_EQ(0u, Load(vela, junk));
  // The whole message, codes included, is compared with what the engine reports for bytes it can't
  // decode.
  EXPECT_STREQ("Can't create texture, HRESULT1 = -2005529767, HRESULT2 = -2005529767", vela->System_GetLastError());

  // A zero width fails with the shorter message, with no codes.
  EXPECT_EQ(0u, vela->Texture_New(0, 10));
  EXPECT_STREQ("Can't create texture", vela->System_GetLastError());

  graphics->failRenderTargetTextures = true;
  EXPECT_EQ(0u, vela->Target_New(64, 64, false));
  EXPECT_STREQ("Can't create render target texture", vela->System_GetLastError());
  graphics->failRenderTargetTextures = false;
  // Only the depth surface fails, so the target's texture is made first; ClearRecord leaves just
  // the calls that follow, and exactly one release must be among them.
  graphics->failDepthSurfaces = true;
  graphics->ClearRecord();
  EXPECT_EQ(0u, vela->Target_New(64, 64, true));
  EXPECT_STREQ("Can't create render target depth buffer", vela->System_GetLastError());
  EXPECT_EQ(1u, graphics->Calls("ReleaseTexture").size()) << "the texture made for it is given back";
  // Handle 0 and an unknown handle both give texture 0.
  EXPECT_EQ(0u, vela->Target_Texture(0));
  EXPECT_EQ(0u, vela->Target_Texture(12345));
}

TEST_F(TexturesTest, SizesBeyondTheLimitAreRefusedBeforeAnythingIsMade) {
  // At 16384 every side below is within the device limit, so any refusal comes from the total:
  // 8192x4097 (33,562,624 pixels) and 16384x16384 are refused, while 16384x2 (32,768) is accepted.
  graphics->caps.maxTextureSize = 16384;
  Initiate();
  const std::string refused = "Can't create texture, HRESULT1 = -2005529767, HRESULT2 = -2005529767";
  // Within every side limit of the device, but more pixels than any content needs.
  EXPECT_EQ(0u, Load(vela, BlankPng(8192, 4097)));
  EXPECT_EQ(refused, vela->System_GetLastError());
  EXPECT_EQ(0u, Load(vela, BlankPng(16384, 16384)));
  EXPECT_EQ(refused, vela->System_GetLastError());
  const velaTexture wide = Load(vela, BlankPng(16384, 2));
  EXPECT_NE(0u, wide) << "a long strip is fine";
  vela->Texture_Delete(wide);

  EXPECT_EQ(0u, vela->Texture_New(8192, 4097));
  EXPECT_STREQ("Can't create texture", vela->System_GetLastError());
  EXPECT_EQ(0u, vela->Target_New(16384, 16384, false));
  EXPECT_STREQ("Can't create render target texture", vela->System_GetLastError());
  // No device texture is left after any refusal.
  EXPECT_TRUE(graphics->textures.empty());
}

TEST_F(TexturesTest, ByNameTheFileIsFetchedDecodedAndGivenBack) {
  Initiate();
  std::filesystem::create_directories(TempPath("Art"));
  const std::vector<uint8_t> png = Png(20, 12);
  std::ofstream(TempPath("Art/Crate.png"), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  // The file is on disk as Art/Crate.png and asked for as art\crate.PNG, so separators and letter
  // case must both be resolved.
  const velaTexture texture = vela->Texture_FromFile("art\\crate.PNG", 0, false);
  ASSERT_NE(0u, texture) << vela->System_GetLastError();
  EXPECT_EQ(20, vela->Texture_Width(texture, true));
  EXPECT_EQ(12, vela->Texture_Height(texture, true));

  // A truncated file: the message is followed by one indented line naming it.
  std::ofstream(TempPath("Art/Broken.png"), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size() / 2);
  // The log is switched on so the failure and the indented name, spelled as the caller gave it,
  // can be read back.
  vela->State_SetText(velaText_LogFile, "test.log");
  EXPECT_EQ(0u, vela->Texture_FromFile("art\\broken.png", 0, false));
  EXPECT_EQ((std::vector<std::string>{"Can't create texture, HRESULT1 = -2005529767, HRESULT2 = -2005529767",
                                      "  art\\broken.png"}),
            LogLines());
  EXPECT_EQ(0u, vela->Texture_FromFile("missing.png", 0, false));
  EXPECT_STREQ("Can't load resource: missing.png", vela->System_GetLastError());
}

// One file under two spellings is read, decoded and uploaded once while a texture of it lives; a
// writable lock, a changed file, mip levels and attached packs each get a load of their own.
TEST_F(TexturesTest, AFileLoadedAgainWhileItsTextureLivesSharesIt) {
  Initiate();
  int reads = 0;
  // The observer counts every file read, which is how sharing is measured below.
  vela->SetFetchObserver([&](const std::string&) { ++reads; });
  std::filesystem::create_directories(TempPath("Art"));
  auto write = [&](const std::vector<uint8_t>& png) {
    std::ofstream(TempPath("Art/Crate.png"), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  };
  write(Png(20, 12));
  const velaTexture first = vela->Texture_FromFile("art\\crate.PNG", 0, false);
  const velaTexture second = vela->Texture_FromFile("Art/Crate.png", 0, false);
  ASSERT_NE(0u, first);
  ASSERT_NE(0u, second);
  EXPECT_NE(first, second) << "each load has a handle of its own";
  // Two spellings of one file: one read and one CreateTexture serve both handles.
  EXPECT_EQ(1, reads);
  EXPECT_EQ(1u, graphics->Calls("CreateTexture").size());
  EXPECT_EQ(20, vela->Texture_Width(second, true));
  EXPECT_EQ(12, vela->Texture_Height(second, true));

  // Written through one handle, the other still shows the file.
  uint32_t* pixels = vela->Texture_LockPixels(second, false, 0, 0, 0, 0);
  ASSERT_NE(nullptr, pixels);
  EXPECT_EQ(0x80808080u, pixels[0]);
  pixels[0] = 0xFF0000FFu;
  vela->Texture_UnlockPixels(second);
  // The write went to the copy made for second's lock; unlocking gives second a device texture of
  // its own, while first keeps the file's pixels.
  EXPECT_EQ(2u, graphics->Calls("CreateTexture").size()) << "the writer got a texture of its own";
  for (const auto& [handle, expected] : {std::pair{first, 0x80808080u}, std::pair{second, 0xFF0000FFu}}) {
    const uint32_t* read = vela->Texture_LockPixels(handle, true, 0, 0, 0, 0);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(expected, read[0]);
    vela->Texture_UnlockPixels(handle);
  }

  // Gone through one handle, the texture lives on for the other; the last one releases it.
  const velaTexture third = vela->Texture_FromFile("Art/Crate.png", 0, false);
  // third joins first's shared texture, so nothing is read; second left the share when it was
  // written.
  EXPECT_EQ(1, reads) << "the first handle's texture still shows the file";
  graphics->ClearRecord();
  vela->Texture_Delete(first);
  // first's delete releases nothing while third still holds the texture; third's delete, the last
  // one, releases it once.
  EXPECT_TRUE(graphics->Calls("ReleaseTexture").empty());
  EXPECT_EQ(20, vela->Texture_Width(third, true));
  vela->Texture_Delete(third);
  EXPECT_EQ(1u, graphics->Calls("ReleaseTexture").size());

  // A file changed while a texture of it lives is read again.
  const velaTexture old = vela->Texture_FromFile("Art/Crate.png", 0, false);
  write(Png(6, 4));
  const velaTexture changed = vela->Texture_FromFile("Art/Crate.png", 0, false);
  EXPECT_EQ(20, vela->Texture_Width(old, true));
  EXPECT_EQ(6, vela->Texture_Width(changed, true));
  EXPECT_EQ(3, reads);

  // Textures with mip levels are not shared.
  vela->Texture_FromFile("Art/Crate.png", 0, true);
  vela->Texture_FromFile("Art/Crate.png", 0, true);
  // Each mip-mapped load reads the file, taking the count from 3 to 5.
  EXPECT_EQ(5, reads);

  // An attached pack may hold another file of the name: each load reads it.
  const std::vector<uint8_t> packed = Png(3, 3);
  ASSERT_TRUE(testsupport::WriteTestZip(TempPath("art.zip"),
                                        {{"Art/Crate.png", std::string(packed.begin(), packed.end()), false, ""}}));
  ASSERT_TRUE(vela->Pack_Attach("art.zip", nullptr));
  // The pack's 3x3 image is found under the same name and wins over the file on disk; this load
  // and the next each read it, reaching 7.
  EXPECT_EQ(3, vela->Texture_Width(vela->Texture_FromFile("Art/Crate.png", 0, false), true));
  vela->Texture_FromFile("Art/Crate.png", 0, false);
  EXPECT_EQ(7, reads);
}

TEST_F(TexturesTest, DdsFilesKeepTheirFormatAndLevels) {
  Initiate();
  const velaTexture compressed = Load(vela, testdds::Dxt(PixelFormat::DXT5, 8, 8, 4), true);
  ASSERT_NE(0u, compressed) << vela->System_GetLastError();
  EXPECT_EQ(8, vela->Texture_Width(compressed, true));
  // DXT5 packs each 4x4 block in 16 bytes: 8x8 is four blocks (64), and the 4x4, 2x2 and 1x1
  // levels each need one block (16).
  EXPECT_EQ(std::vector<size_t>({64, 16, 16, 16}), graphics->textures.begin()->second.compressedLevels);

  // A compressed texture cannot be locked; that is no error.
  vela->PostError("earlier");
  EXPECT_EQ(nullptr, vela->Texture_LockPixels(compressed, true, 0, 0, 0, 0));
  EXPECT_STREQ("earlier", vela->System_GetLastError());

  const velaTexture pixels = Load(vela, testdds::Rgb32(2, 2, false));
  ASSERT_NE(0u, pixels);
  const uint32_t* read = vela->Texture_LockPixels(pixels, true, 0, 0, 0, 0);
  ASSERT_NE(nullptr, read);
  // With no alpha mask the alpha byte comes out as FF.
  EXPECT_EQ(0xFF030201u, read[0]) << "no alpha mask: opaque";
  vela->Texture_UnlockPixels(pixels);

  // A DXT image on a device that must round to powers of two has no format to go to.
  vela->System_Finish();
  graphics->caps.powerOfTwoTextures = true;
  Initiate();
  // 12 is not a power of two, so this is the case that would need rounding.
  EXPECT_EQ(0u, Load(vela, testdds::Dxt(PixelFormat::DXT1, 12, 4, 1)));
  EXPECT_STREQ("Can't create texture, HRESULT1 = -2005530518, HRESULT2 = -2005530518", vela->System_GetLastError());
}

TEST_F(TexturesTest, LocksCopyTheSurfaceAndUploadWhatWasWritable) {
  Initiate();
  const velaTexture texture = vela->Texture_New(8, 4);
  const platform::DeviceTexture id = graphics->textures.begin()->first;
  // Locks x=2, y=1, 3 wide and 2 high on an 8x4 texture; the pointer is at (2, 1) in a copy of the
  // whole surface, so pixels[8 + 2] is (4, 2), index 2 * 8 + 4.
  uint32_t* pixels = vela->Texture_LockPixels(texture, false, 2, 1, 3, 2);
  ASSERT_NE(nullptr, pixels);
  // The writable lock is still held, so even a read-only lock is refused and reports the lock
  // error.
  EXPECT_EQ(nullptr, vela->Texture_LockPixels(texture, true, 0, 0, 0, 0)) << "one lock at a time";
  EXPECT_STREQ("Can't lock texture", vela->System_GetLastError());
  pixels[0] = 0xAA;
  pixels[8 + 2] = 0xBB;  // the next row is the surface width further on
  graphics->ClearRecord();
  vela->Texture_UnlockPixels(texture);
  // Unlock writes back exactly the locked rectangle of level 0 and makes no other device call.
  EXPECT_EQ(std::vector<std::string>{"WriteTexture " + std::to_string(id) + " 0 2 1 3 2"}, graphics->calls);
  EXPECT_EQ(0xAAu, graphics->textures[id].pixels[1 * 8 + 2]);
  EXPECT_EQ(0xBBu, graphics->textures[id].pixels[2 * 8 + 4]);

  pixels = vela->Texture_LockPixels(texture, true, 0, 0, 0, 0);
  ASSERT_NE(nullptr, pixels);
  pixels[0] = 0xCC;
  graphics->ClearRecord();
  vela->Texture_UnlockPixels(texture);
  // Writes through a read-only lock stay in the copy and never reach the device.
  EXPECT_TRUE(graphics->calls.empty()) << "a read-only lock writes nothing back";
  EXPECT_EQ(0u, graphics->textures[id].pixels[0]);

  // Each rectangle leaves the 8x4 surface: negative x, x + w = 9, y + h = 5, negative width.
  for (const auto& rect : std::vector<std::vector<int>>{{-1, 0, 2, 2}, {7, 0, 2, 2}, {0, 3, 1, 2}, {0, 0, -1, 2}}) {
    EXPECT_EQ(nullptr, vela->Texture_LockPixels(texture, false, rect[0], rect[1], rect[2], rect[3]));
    EXPECT_STREQ("Can't lock texture", vela->System_GetLastError());
  }
  const velaTarget target = vela->Target_New(8, 8, false);
  EXPECT_EQ(nullptr, vela->Texture_LockPixels(vela->Target_Texture(target), true, 0, 0, 0, 0))
      << "render targets live on the device";
  // The target owns its texture, so Texture_Delete leaves it in place.
  vela->Texture_Delete(vela->Target_Texture(target));
  EXPECT_EQ(8, vela->Texture_Width(vela->Target_Texture(target), false)) << "the target keeps its texture";
  // An unknown handle gives null.
  EXPECT_EQ(nullptr, vela->Texture_LockPixels(999, true, 0, 0, 0, 0));
}

// Two frames of one texture are read at once; a writer waits until both readers are done.
TEST_F(TexturesTest, ReadOnlyLocksNestOnOneCopy) {
  Initiate();
  const velaTexture texture = vela->Texture_New(8, 4);
  const platform::DeviceTexture id = graphics->textures.begin()->first;
  graphics->textures[id].pixels[1 * 8 + 2] = 0x11;
  graphics->textures[id].pixels[3 * 8 + 6] = 0x22;
  // Both read locks share one copy: second, at (5, 2), is first, at (2, 1), plus one row of 8 and
  // three columns.
  const uint32_t* first = vela->Texture_LockPixels(texture, true, 2, 1, 2, 2);
  const uint32_t* second = vela->Texture_LockPixels(texture, true, 5, 2, 3, 2);
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(0x11u, first[0]);
  EXPECT_EQ(0x22u, second[8 + 1]) << "rows are the surface width apart";
  EXPECT_EQ(first + 8 + 3, second) << "one copy";
  // While any reader holds the copy, a writable lock is refused.
  EXPECT_EQ(nullptr, vela->Texture_LockPixels(texture, false, 0, 0, 0, 0)) << "no writer beside readers";
  vela->Texture_UnlockPixels(texture);
  // One of two readers is gone; the other still holds the copy, so it stays readable and the
  // writer is still refused.
  EXPECT_EQ(0x22u, second[8 + 1]) << "the copy lives until the last reader is done";
  EXPECT_EQ(nullptr, vela->Texture_LockPixels(texture, false, 0, 0, 0, 0));
  vela->Texture_UnlockPixels(texture);
  uint32_t* writable = vela->Texture_LockPixels(texture, false, 0, 0, 0, 0);
  ASSERT_NE(nullptr, writable);
  EXPECT_EQ(nullptr, vela->Texture_LockPixels(texture, true, 0, 0, 1, 1)) << "no reader beside a writer";
  vela->Texture_UnlockPixels(texture);
  vela->Texture_UnlockPixels(texture);  // one too many: nothing happens
  // The extra unlock left the lock state usable, so a new read lock succeeds.
  EXPECT_NE(nullptr, vela->Texture_LockPixels(texture, true, 0, 0, 1, 1));
  vela->Texture_UnlockPixels(texture);
}

TEST_F(TexturesTest, TexturesLoadedOnAnotherThreadAreUploadedAtFirstUse) {
  Initiate();
  const std::vector<uint8_t> png = Png(4, 4);
  velaTexture texture = 0;
  // Loading on another thread makes the engine's handle and decodes the image, but no device
  // texture yet; the width comes from the decoded image.
  std::thread loader([&] { texture = Load(vela, png); });
  loader.join();
  ASSERT_NE(0u, texture);
  EXPECT_TRUE(graphics->Calls("CreateTexture").empty()) << "no device call off the main thread";
  EXPECT_EQ(4, vela->Texture_Width(texture, false));

  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  velaTexturedQuad quad;
  quad.tex = texture;
  vela->Gfx_DrawQuad(&quad);
  vela->Gfx_FinishScene();
  // The first draw on the main thread uploads the texture exactly once, and the draw binds that
  // device texture.
  EXPECT_EQ(std::vector<std::string>{"CreateTexture 4x4"}, graphics->Calls("CreateTexture"));
  ASSERT_EQ(1u, graphics->draws.size());
  EXPECT_EQ(graphics->textures.begin()->first, graphics->draws[0].texture[0]);

  // Deleted over there while the renderer still has it bound: the device hears nothing from that
  // thread. The main thread's next scene unbinds and releases it.
  const size_t callsBefore = graphics->calls.size();
  // A delete from another thread only marks the texture: Width reads 0 at once, but the device
  // sees nothing until the next scene.
  std::thread deleter([&] { vela->Texture_Delete(texture); });
  deleter.join();
  EXPECT_EQ(0, vela->Texture_Width(texture, false));
  EXPECT_EQ(callsBefore, graphics->calls.size()) << "no device call from the deleting thread";
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  quad.tex = vela->Texture_New(2, 2);
  vela->Gfx_DrawQuad(&quad);
  vela->Gfx_FinishScene();
  const std::vector<std::string> after(graphics->calls.begin() + long(callsBefore), graphics->calls.end());
  // The next scene on the main thread records the unbind and exactly one release.
  EXPECT_NE(after.end(), std::find(after.begin(), after.end(), "Texture 0 0")) << "unbound on the main thread";
  EXPECT_EQ(1u, graphics->Calls("ReleaseTexture").size());
}

}  // namespace
