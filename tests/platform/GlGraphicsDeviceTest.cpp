// The OpenGL device on a real SDL window, headless: each case draws through the device interface
// and reads the logical back buffer back.
#include "platform/GlGraphicsDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "PinLibraries.h"
#include "platform/SdlWindow.h"
#include "platform/SystemInfo.h"

namespace {

using platform::PixelFormat;

constexpr int kSize = 16;

class GlGraphicsDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::WindowDesc desc;
    desc.width = kSize;
    desc.height = kSize;
    desc.windowedRect = {0, 0, kSize, kSize};
    std::string error;
    ASSERT_TRUE(window.Create(desc, &error));
    ASSERT_TRUE(device.Open(window.Handle()));
    testsupport::PinLoadedLibraries();
    ASSERT_TRUE(device.CreateDevice(Params(PixelFormat::X8R8G8B8)));
    ASSERT_TRUE(device.CreateVertexBuffer(64));
    ASSERT_TRUE(device.CreateIndexBuffer(6));
    const uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
    std::memcpy(device.LockIndices(), quad, sizeof(quad));
    device.UnlockIndices();
    // Pixels map 1:1, y downwards.
    device.SetTransform(platform::Transform::Projection,
                        {2.0f / kSize, 0, 0, 0, 0, -2.0f / kSize, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1});
    device.SetBlendFactors(platform::BlendFactor::One, platform::BlendFactor::Zero);
  }

  void TearDown() override {
    device.Close();
    window.Destroy();
  }

  static platform::PresentParams Params(PixelFormat format, bool depth = false) {
    platform::PresentParams params;
    params.width = params.height = kSize;
    params.format = format;
    params.depthBuffer = depth;
    return params;
  }

  // One quad over (x, y)..(x + w, y + h) at depth z, texture coordinates 0..1.
  void DrawQuad(float x, float y, float w, float h, uint32_t color, float z = 0.0f) {
    struct Vertex {
      float x, y, z;
      uint32_t color;
      float u, v, u2, v2;
    };
    const Vertex vertices[4] = {{x, y, z, color, 0, 0, 0, 0},
                                {x + w, y, z, color, 1, 0, 1, 0},
                                {x + w, y + h, z, color, 1, 1, 1, 1},
                                {x, y + h, z, color, 0, 1, 0, 1}};
    std::memcpy(device.LockVertices(), vertices, sizeof(vertices));
    device.UnlockVertices();
    device.DrawQuads(1);
  }

  uint32_t Pixel(int x, int y) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(device.ReadBackBuffer(&pixels, &width, &height));
    return pixels.at(size_t(y) * size_t(width) + size_t(x));
  }

  platform::SdlWindow window;
  platform::GlGraphicsDevice device;
};

TEST_F(GlGraphicsDeviceTest, DescribesItselfAndItsModes) {
  const platform::AdapterIdentifier id = device.Identifier();
  EXPECT_NE(std::string::npos, id.driver.find("OpenGL")) << id.driver;
  EXPECT_FALSE(id.description.empty());
  EXPECT_GE(id.version[0] * 10 + id.version[1], 33);
  EXPECT_GE(device.Caps().maxSimultaneousTextures, 2);
  platform::DisplayMode desktop;
  ASSERT_TRUE(device.DesktopMode(&desktop));
  EXPECT_NE(PixelFormat::Unknown, desktop.format);
  for (const platform::DisplayMode& mode : device.FullScreenModes(640, 480)) {
    EXPECT_EQ(640, mode.width);
    EXPECT_EQ(480, mode.height);
  }
}

TEST_F(GlGraphicsDeviceTest, VideoProbeNamesTheRendererOfTheCurrentContext) {
  const std::string video = platform::GetVideoAdapterDescription();
  EXPECT_EQ(0u, video.find(device.Identifier().description + ", GL Driver: ")) << video;
  EXPECT_NE(std::string::npos,
            video.find(", MaxSimultaneousTextures: " + std::to_string(device.Caps().maxSimultaneousTextures)));
}

TEST_F(GlGraphicsDeviceTest, TextureRectanglesGoInAndComeOutWithTheirRowPitch) {
  platform::TextureDesc desc;
  desc.width = 4;
  desc.height = 4;
  const platform::DeviceTexture texture = device.CreateTexture(desc);
  ASSERT_NE(0u, texture);
  // A 2x2 rectangle taken from a source whose rows are 3 pixels apart.
  const uint32_t source[6] = {0xFF112233, 0xFF445566, 0xDEADBEEF, 0x80778899, 0x00AABBCC, 0xDEADBEEF};
  device.WriteTexture(texture, 0, 1, 2, 2, 2, source, 3);
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(device.ReadTexture(texture, &pixels));
  ASSERT_EQ(16u, pixels.size());
  EXPECT_EQ(0u, pixels[0]);
  EXPECT_EQ(0xFF112233u, pixels[2 * 4 + 1]);
  EXPECT_EQ(0xFF445566u, pixels[2 * 4 + 2]);
  EXPECT_EQ(0x80778899u, pixels[3 * 4 + 1]);
  EXPECT_EQ(0x00AABBCCu, pixels[3 * 4 + 2]);
}

TEST_F(GlGraphicsDeviceTest, ATextureMadeFromPixelsStartsAsThem) {
  platform::TextureDesc desc;
  desc.width = 4;
  desc.height = 2;
  desc.levels = 0;  // the full chain: the levels below 0 start as zeros
  std::vector<uint32_t> source(8);
  for (size_t i = 0; i < source.size(); ++i) source[i] = 0x01020304u * uint32_t(i + 1) + (i % 2 ? 0x80000000u : 0u);
  const platform::DeviceTexture texture = device.CreateTextureFrom(desc, source.data());
  ASSERT_NE(0u, texture);
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(device.ReadTexture(texture, &pixels));
  EXPECT_EQ(source, pixels);

  desc.format = PixelFormat::DXT1;
  EXPECT_EQ(0u, device.CreateTextureFrom(desc, source.data())) << "blocks are not pixels";
}

TEST_F(GlGraphicsDeviceTest, CompressedTextureDrawsItsBlockColours) {
  platform::TextureDesc desc;
  desc.width = 4;
  desc.height = 4;
  desc.format = PixelFormat::DXT1;
  const platform::DeviceTexture texture = device.CreateTexture(desc);
  ASSERT_NE(0u, texture);
  // One DXT1 block: colour 0 pure red (5:6:5), colour 1 pure blue, the top two rows index colour 0,
  // the bottom two colour 1.
  const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0x55, 0x55};
  EXPECT_FALSE(device.WriteCompressed(texture, 0, block, 4)) << "a level is whole or nothing";
  ASSERT_TRUE(device.WriteCompressed(texture, 0, block, sizeof(block)));
  std::vector<uint32_t> unused;
  EXPECT_FALSE(device.ReadTexture(texture, &unused)) << "blocks are not read back";

  ASSERT_TRUE(device.SetRenderTarget(0, 0));
  device.SetTexture(0, texture);
  DrawQuad(0, 0, kSize, kSize, 0xFFFFFFFF);
  EXPECT_EQ(0xFFFF0000u, Pixel(5, 1));
  EXPECT_EQ(0xFF0000FFu, Pixel(5, 14));
}

TEST_F(GlGraphicsDeviceTest, SixteenBitBackBufferAndDepthSurviveAReset) {
  ASSERT_TRUE(device.Reset(Params(PixelFormat::R5G6B5, true)));
  device.Clear(0xFF00FF00, true);
  EXPECT_EQ(0xFF00FF00u, Pixel(0, 0));

  // With the depth test on, a far quad drawn after a near one stays behind it.
  device.SetDepthTest(true);
  device.SetDepthWrite(true);
  DrawQuad(0, 0, 8, kSize, 0xFFFF0000, 0.25f);
  DrawQuad(0, 0, kSize, kSize, 0xFF0000FF, 0.75f);
  EXPECT_EQ(0xFFFF0000u, Pixel(2, 2));
  EXPECT_EQ(0xFF0000FFu, Pixel(12, 2));
}

TEST_F(GlGraphicsDeviceTest, RenderTargetWithDepthAndRefusals) {
  platform::TextureDesc desc;
  desc.width = desc.height = 8;
  desc.format = PixelFormat::X8R8G8B8;
  desc.renderTarget = true;
  const platform::DeviceTexture target = device.CreateTexture(desc);
  const platform::DepthSurface depth = device.CreateDepthSurface(8, 8);
  ASSERT_NE(0u, target);
  ASSERT_NE(0u, depth);
  EXPECT_FALSE(device.SetRenderTarget(target + 1000, 0)) << "unknown texture";
  ASSERT_TRUE(device.SetRenderTarget(target, depth));
  device.Clear(0xFF808080, true);
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(device.ReadTexture(target, &pixels));
  EXPECT_EQ(0xFF808080u, pixels[63]);

  device.ReleaseTexture(target);
  ASSERT_TRUE(device.SetRenderTarget(0, 0));
  device.Clear(0xFF000000, false);
  EXPECT_EQ(0xFF000000u, Pixel(15, 15)) << "the back buffer is current again";
  device.ReleaseDepthSurface(depth);

  desc.width = device.Caps().maxTextureSize + 1;
  EXPECT_EQ(0u, device.CreateTexture(desc));
}

}  // namespace
