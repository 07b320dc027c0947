// The OpenGL device on a real SDL window, headless: each case draws through the device interface
// and reads the logical back buffer back. On an X server of the test's own the window's pixels are
// read through X, and the requests the device makes of the server are counted.
#include "platform/GlGraphicsDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PinLibraries.h"
#include "ScopedEnv.h"
#include "X11Desktop.h"
#include "XvfbScreen.h"
#include "platform/SdlWindow.h"
#include "platform/SystemInfo.h"

// Last: Xlib's macros clash with ordinary names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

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

// A window of the logical size 64 x 48 on a bare X server of the test's own: no window manager
// stands between the window and the requests that resize it.
class GlGraphicsDeviceOnXTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override {
    ASSERT_FALSE(screen.Display().empty()) << "Xvfb did not start";
    env.Set("DISPLAY", screen.Display().c_str());
    env.Set("SDL_VIDEODRIVER", "x11");
    desktop = std::make_unique<testsupport::X11Desktop>();
    ASSERT_TRUE(desktop->Connected());
    platform::WindowDesc desc;
    desc.width = kWidth;
    desc.height = kHeight;
    desc.windowedRect = {0, 0, kWidth, kHeight};
    std::string error;
    ASSERT_TRUE(window.Create(desc, &error)) << SDL_GetError();
    ASSERT_TRUE(device.Open(window.Handle()));
    testsupport::PinLoadedLibraries();
    platform::PresentParams params;
    params.width = kWidth;
    params.height = kHeight;
    params.format = PixelFormat::X8R8G8B8;
    ASSERT_TRUE(device.CreateDevice(params));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window.Handle()), &info));
    display = info.info.x11.display;
    id = info.info.x11.window;
  }

  void TearDown() override {
    device.Close();
    window.Destroy();
  }

  // Another client resizes the window, as a user or a window manager does; returns once the window
  // has heard of it.
  void ResizeFromOutside(int width, int height) {
    Display* other = XOpenDisplay(screen.Display().c_str());
    ASSERT_NE(nullptr, other);
    XResizeWindow(other, id, unsigned(width), unsigned(height));
    XCloseDisplay(other);
    platform::WindowMessage message;
    bool heard = false;
    for (int wait = 0; wait < 1000 && !heard; ++wait) {
      while (window.PollMessage(&message))
        heard |= message.type == platform::WindowMessageType::Size && message.width == width &&
                 message.height == height;
      if (!heard) SDL_Delay(2);
    }
    ASSERT_TRUE(heard) << "the window did not hear of its new size";
  }

  // The requests the call made on SDL's connection to the X server.
  unsigned long RequestsOf(const std::function<void()>& call) {
    XSync(display, False);
    const unsigned long before = LastKnownRequestProcessed(display);
    call();
    XSync(display, False);
    return LastKnownRequestProcessed(display) - before - 1;
  }

  // Frames cleared white and presented, read from the screen once the server has them. The GL
  // driver learns of a new window size at a swap, so the second frame after a resize is read.
  std::vector<uint32_t> ShowWhite() {
    for (int frame = 0; frame < 2; ++frame) {
      device.BeginScene();
      device.Clear(0xFFFFFFFF, false);
      device.EndScene();
      device.Present();
    }
    XSync(display, False);
    return desktop->ReadPixels(id);
  }

  testsupport::XvfbScreen screen{1280, 1024};
  testsupport::ScopedEnv env;
  std::unique_ptr<testsupport::X11Desktop> desktop;
  platform::SdlWindow window;
  platform::GlGraphicsDevice device;
  Display* display = nullptr;
  unsigned long id = 0;
};

// Resized by another client, or by its own mode change (shown before any message is read), the
// window shows the back buffer drawn into it directly at the logical size, and scaled into it with
// bars on the spare sides otherwise.
TEST_F(GlGraphicsDeviceOnXTest, ThePictureFollowsTheSizeTheServerReports) {
  struct Case {
    int width, height;
    bool byModeChange;
    bool direct;
    int left, top;  // where the picture starts; it keeps the logical size
  };
  const Case cases[] = {
      {128, kHeight, false, false, 32, 0},
      {kWidth, 96, false, false, 0, 24},
      {kWidth, kHeight, false, true, 0, 0},
      {160, kHeight, true, false, 48, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                 (c.byModeChange ? " by a mode change" : " from outside"));
    if (c.byModeChange)
      ASSERT_TRUE(window.ApplyMode(true, {0, 0, c.width, c.height}));
    else
      ResizeFromOutside(c.width, c.height);
    const std::vector<uint32_t> shown = ShowWhite();
    EXPECT_EQ(c.direct, device.DrawsIntoWindow());
    ASSERT_EQ(size_t(c.width) * size_t(c.height), shown.size());
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const bool inside = x >= c.left && x < c.left + kWidth && y >= c.top && y < c.top + kHeight;
        wrong += shown[size_t(y) * size_t(c.width) + size_t(x)] != (inside ? 0xFFFFFFu : 0u);
      }
    EXPECT_EQ(0, wrong);
  }
}

// Scenes, binds of the back buffer and presents take the window's size from what the server has
// already reported: none of them asks the server anything, which would cost a round trip each
// time, however the back buffer reaches the window. A present asks no more than any frame shown in
// the window does: the GL driver's own requests for drawing into the window and swapping.
TEST_F(GlGraphicsDeviceOnXTest, ScenesBindsAndPresentsAskTheServerNothing) {
  SDL_Window* sdl = static_cast<SDL_Window*>(window.Handle());
  for (const int width : {2 * kWidth, kWidth}) {
    SCOPED_TRACE(width == kWidth ? "drawn into the window" : "scaled into the window");
    ResizeFromOutside(width, kHeight);
    ShowWhite();
    EXPECT_EQ(0u, RequestsOf([&] { device.BeginScene(); }));
    EXPECT_EQ(0u, RequestsOf([&] { device.SetRenderTarget(0, 0); }));
    device.Clear(0xFF000000, false);
    device.EndScene();
    const unsigned long shownByHand = RequestsOf([&] {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      SDL_GL_SwapWindow(sdl);
    });
    EXPECT_LE(RequestsOf([&] { device.Present(); }), shownByHand);
  }
}

}  // namespace
