// Graphics start-up, mode choice, device loss and restore, on the recording device.
#include <algorithm>
#include <functional>

#include "EngineFixture.h"
#include "TestQuads.h"

namespace {

using platform::DeviceState;
using platform::PixelFormat;
using platform::RecordingGraphicsDevice;
using GraphicsStartupTest = EngineFixture;

// Exact whole-line match at any position, used for both log lines and recorded device calls.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Each case scripts one failure into a fresh recording device, and its message must be both the
// last error and a log line. Whether the failure is fatal depends on the mode: an unreadable
// desktop stops only a windowed start, and a missing full-screen mode stops only a full-screen
// one.
TEST_F(GraphicsStartupTest, EachStartUpFailureHasItsMessageAndWhichOnesAreFatal) {
  struct Case {
    const char* message;
    bool windowed;
    bool starts;
    std::function<void(RecordingGraphicsDevice&)> script;
  };
  // The two windowed desktop cases fail differently: either the desktop can't be read, or it reads
  // with an unknown format.
  const Case cases[] = {
      {"Can't create D3D interface", true, false, [](RecordingGraphicsDevice& d) { d.failOpen = true; }},
      {"Single pass multitexturing not supported", true, false,
       [](RecordingGraphicsDevice& d) { d.caps.maxSimultaneousTextures = 1; }},
      {"Can't determine desktop video mode", true, false, [](RecordingGraphicsDevice& d) { d.desktopReadable = false; }},
      {"Can't determine desktop video mode", true, false,
       [](RecordingGraphicsDevice& d) { d.desktop.format = PixelFormat::Unknown; }},
      {"Can't determine desktop video mode", false, true, [](RecordingGraphicsDevice& d) { d.desktopReadable = false; }},
      {"Can't find appropriate full screen video mode", false, false,
       [](RecordingGraphicsDevice& d) { d.everySize = false; }},
      {"Can't find appropriate full screen video mode", true, true,
       [](RecordingGraphicsDevice& d) { d.everySize = false; }},
      {"Can't create D3D device", true, false, [](RecordingGraphicsDevice& d) { d.failCreateDevice = true; }},
      {"Can't create D3D vertex buffer", true, false, [](RecordingGraphicsDevice& d) { d.failVertexBuffer = true; }},
      {"Can't create D3D index buffer", true, false, [](RecordingGraphicsDevice& d) { d.failIndexBuffer = true; }},
      {"Can't lock D3D index buffer", true, false, [](RecordingGraphicsDevice& d) { d.failLockIndices = true; }},
  };
  vela->State_SetText(velaText_LogFile, "test.log");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message) + (c.windowed ? ", windowed" : ", full screen"));
    // A new device per case keeps earlier failure flags out of this start.
    auto device = std::make_shared<RecordingGraphicsDevice>();
    c.script(*device);
    vela->UseServices({nullptr, nullptr, nullptr, device, nullptr});
    vela->State_SetBool(velaBool_Windowed, c.windowed);
    EXPECT_EQ(c.starts, vela->System_Initiate());
    EXPECT_STREQ(c.message, vela->System_GetLastError());
    EXPECT_TRUE(Contains(LogLines(), c.message));
    // A fatal failure finishes the engine at once, so the window is gone and the device is closed.
    if (!c.starts) {
      EXPECT_EQ(nullptr, vela->State_GetWindow(velaHwnd_Window)) << "a failed start finishes the engine";
      EXPECT_FALSE(device->open);
      continue;
    }
    // Started without a usable format for the other mode: switching to it is refused.
    const int applied = window->ApplyCount();
    vela->State_SetBool(velaBool_Windowed, !c.windowed);
    EXPECT_EQ(c.windowed, vela->State_GetBool(velaBool_Windowed));
    EXPECT_EQ(applied, window->ApplyCount());
    EXPECT_TRUE(device->Calls("Reset").empty());
    // Finished here so the next case's System_Initiate starts from a stopped engine.
    vela->System_Finish();
  }
}

// Windowed start-up on a 16-bit 1920x1080 desktop gives an 800x600 back buffer from the default
// screen states, in the desktop format, with depth buffer and vsync. The buffers hold 1000 quads
// of 4 vertices and 6 indices each, and start-up ends with a clear.
TEST_F(GraphicsStartupTest, StartUpMakesTheDeviceAndItsResourcesFromTheStates) {
  graphics->desktop = {1920, 1080, PixelFormat::R5G6B5};
  vela->State_SetBool(velaBool_Windowed, true);
  vela->State_SetBool(velaBool_DepthBuffer, true);
  // -1 is the frame rate that turns vsync on.
  vela->State_SetInt(velaInt_FrameRate, -1);
  vela->State_SetBool(velaBool_TextureClamp, true);
  Initiate();

  EXPECT_EQ(800, graphics->params.width);
  EXPECT_EQ(600, graphics->params.height);
  EXPECT_EQ(PixelFormat::R5G6B5, graphics->params.format) << "windowed uses the desktop's format";
  EXPECT_TRUE(graphics->params.windowed);
  EXPECT_TRUE(graphics->params.vsync);
  EXPECT_TRUE(graphics->params.depthBuffer);
  EXPECT_EQ(16, vela->State_GetInt(velaInt_ScreenBpp)) << "the colour depth follows the chosen format";

  const std::vector<std::string> calls = graphics->calls;
  for (const char* expected : {"CreateVertexBuffer 4000", "CreateIndexBuffer 6000", "DepthTest on",
                               "Blend SrcAlpha InvSrcAlpha", "Sampler 0 linear clamp", "Sampler 1 point clamp"})
    EXPECT_TRUE(Contains(calls, expected)) << expected;
  EXPECT_EQ("Clear 0 depth", calls.back());

  ASSERT_EQ(6000u, graphics->indices.size());
  // Quad q uses vertices 4q..4q+3 as two triangles sharing a diagonal. For quad 999 the base is
  // 3996, so entries 5994..5999 are 3996, 3997, 3998, 3998, 3999, 3996.
  for (int quad : {0, 1, 999}) {
    const uint16_t n = uint16_t(quad * 4);
    const std::vector<uint16_t> expected = {n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3), n};
    EXPECT_EQ(expected, std::vector<uint16_t>(graphics->indices.begin() + quad * 6,
                                              graphics->indices.begin() + quad * 6 + 6));
  }
}

// Among the listed 800x600 modes, asking for 16 bits admits three formats, and A1R5G5B5 wins even
// though R5G6B5 comes first; the 32-bit ones are skipped.
TEST_F(GraphicsStartupTest, SixteenBitFullScreenPrefersA1R5G5B5) {
  graphics->everySize = false;
  for (PixelFormat format : {PixelFormat::R5G6B5, PixelFormat::A1R5G5B5, PixelFormat::X1R5G5B5,
                             PixelFormat::X8R8G8B8, PixelFormat::A8R8G8B8})
    graphics->modes.push_back({800, 600, format});
  vela->State_SetInt(velaInt_ScreenBpp, 16);
  Initiate();
  EXPECT_EQ(PixelFormat::A1R5G5B5, graphics->params.format);
  EXPECT_FALSE(graphics->params.windowed);
  EXPECT_EQ(16, vela->State_GetInt(velaInt_ScreenBpp));
  EXPECT_TRUE(Contains(LogLines(), "Mode: 800 x 600 x A1R5G5B5"));
}

// Nested begins are refused with an error, and FinishScene presents once before a new scene may
// begin.
TEST_F(GraphicsStartupTest, ASecondBeginSceneIsRefused) {
  EXPECT_FALSE(vela->Gfx_BeginScene(0)) << "no device yet";
  Initiate();
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  EXPECT_FALSE(vela->Gfx_BeginScene(0));
  EXPECT_STREQ("Gfx_BeginScene: Scene is already being rendered", vela->System_GetLastError());
  vela->Gfx_FinishScene();
  EXPECT_EQ(1, graphics->presents);
  EXPECT_TRUE(vela->Gfx_BeginScene(0));
}

// A lost device makes BeginScene fail without touching the device. A resettable one is reset at
// the next BeginScene, and then the restore callback decides the frame: false skips it, true draws
// in it.
TEST_F(GraphicsStartupTest, LostDeviceSkipsFramesAndAResettableOneIsRestored) {
  vela->State_SetBool(velaBool_Windowed, true);
  Initiate();
  int restores = 0;
  bool restoreResult = false;
  // The registered callback captures nothing, so it reaches the counters through this static.
  static std::function<bool()> onRestore;
  onRestore = [&] {
    ++restores;
    return restoreResult;
  };
  vela->State_SetFunc(velaFunc_GfxRestore, [] { return onRestore(); });

  graphics->state = DeviceState::Lost;
  // With the record cleared, an empty list proves a lost device isn't touched.
  graphics->ClearRecord();
  EXPECT_FALSE(vela->Gfx_BeginScene(0));
  EXPECT_TRUE(graphics->calls.empty());

  // The desktop changed while the device was away: windowed mode takes its new format.
  graphics->state = DeviceState::Resettable;
  graphics->desktop.format = PixelFormat::R5G6B5;
  EXPECT_FALSE(vela->Gfx_BeginScene(0)) << "the restore callback said no: this frame is skipped";
  EXPECT_EQ(1, restores);
  // The index buffer is released before the vertex buffer, and they are remade in the opposite
  // order around the Reset.
  const std::vector<std::string> expected = {"ReleaseIndexBuffer", "ReleaseVertexBuffer", "Reset 800x600 windowed",
                                             "CreateVertexBuffer 4000", "CreateIndexBuffer 6000"};
  // Only buffer and Reset calls are kept, so no other recorded call can affect the order being
  // checked.
  std::vector<std::string> lifecycle;
  for (const std::string& call : graphics->calls)
    if (call.find("Buffer") != std::string::npos || call.compare(0, 5, "Reset") == 0) lifecycle.push_back(call);
  EXPECT_EQ(expected, lifecycle);
  EXPECT_EQ(PixelFormat::R5G6B5, graphics->params.format);
  EXPECT_EQ(16, vela->State_GetInt(velaInt_ScreenBpp));
  EXPECT_TRUE(vela->Gfx_BeginScene(0)) << "the next frame finds the device ready";
  vela->Gfx_FinishScene();

  restoreResult = true;
  graphics->state = DeviceState::Resettable;
  EXPECT_TRUE(vela->Gfx_BeginScene(0)) << "restored and drawn in the same frame";
  vela->Gfx_FinishScene();

  // A reset reads the desktop again, so an unreadable desktop fails the frame with the start-up
  // message.
  graphics->state = DeviceState::Resettable;
  graphics->desktopReadable = false;
  EXPECT_FALSE(vela->Gfx_BeginScene(0));
  EXPECT_STREQ("Can't determine desktop video mode", vela->System_GetLastError());
  // Removed so the engine can't call into this test's locals after it returns.
  vela->State_SetFunc(velaFunc_GfxRestore, nullptr);
}

// On restore, a render target with depth is remade at 100x50: one texture and one depth surface
// are released and created again, under the same target and texture handles.
TEST_F(GraphicsStartupTest, RenderTargetsComeBackAfterARestoreUnderTheSameHandles) {
  Initiate();
  const velaTarget target = vela->Target_New(100, 50, true);
  ASSERT_NE(0u, target);
  const velaTexture texture = vela->Target_Texture(target);
  ASSERT_NE(0u, texture);
  EXPECT_EQ(100, vela->Texture_Width(texture, false));
  EXPECT_EQ(0, vela->Texture_Width(texture, true)) << "no image behind it";

  graphics->state = DeviceState::Resettable;
  graphics->ClearRecord();
  ASSERT_TRUE(vela->Gfx_BeginScene(target));
  EXPECT_EQ(1u, graphics->Calls("ReleaseTexture").size());
  EXPECT_EQ(1u, graphics->Calls("ReleaseDepthSurface").size());
  EXPECT_EQ(std::vector<std::string>{"CreateTexture 100x50 target"}, graphics->Calls("CreateTexture"));
  EXPECT_EQ(std::vector<std::string>{"CreateDepthSurface 100x50"}, graphics->Calls("CreateDepthSurface"));
  EXPECT_EQ(texture, vela->Target_Texture(target));
  ASSERT_NE(0u, graphics->target) << "the re-made texture is the one drawn into";
  // The depth surface bound for drawing has the target's size.
  EXPECT_EQ((std::pair<int, int>{100, 50}), graphics->depthSurfaces[graphics->targetDepth]);
  vela->Gfx_FinishScene();
  EXPECT_EQ(0, graphics->presents) << "a render target is not presented";
}

// Setting the frame rate resets the device only when vsync flips: 0 to -1 turns it on, 60 turns it
// off and 30 keeps it off, so there are two Resets. Going full screen resets with the 32-bit
// X8R8G8B8 format.
TEST_F(GraphicsStartupTest, VsyncChangesModeSwitchesAndChildResizesResetTheDevice) {
  vela->State_SetBool(velaBool_Windowed, true);
  Initiate();
  graphics->ClearRecord();
  vela->State_SetInt(velaInt_FrameRate, -1);
  vela->State_SetInt(velaInt_FrameRate, 60);
  vela->State_SetInt(velaInt_FrameRate, 30);
  EXPECT_EQ((std::vector<std::string>{"Reset 800x600 windowed vsync", "Reset 800x600 windowed"}),
            graphics->Calls("Reset"));

  graphics->ClearRecord();
  vela->State_SetBool(velaBool_Windowed, false);
  EXPECT_EQ(std::vector<std::string>{"Reset 800x600 fullscreen"}, graphics->Calls("Reset"));
  EXPECT_EQ(PixelFormat::X8R8G8B8, graphics->params.format);

  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  graphics->ClearRecord();
  vela->State_SetBool(velaBool_Windowed, true);
  vela->State_SetInt(velaInt_FrameRate, -1);
  EXPECT_TRUE(graphics->calls.empty()) << "no mode or vsync change while a scene is drawn";
  vela->Gfx_FinishScene();
}

// A child-window Size message resets the back buffer to 320x200, and the width state and a
// whole-screen viewport follow it.
TEST_F(GraphicsStartupTest, ChildWindowResizeGivesTheBackBufferTheNewSize) {
  int host = 0;
  vela->State_SetWindow(velaHwnd_Parent, &host);
  Initiate();
  graphics->ClearRecord();
  platform::WindowMessage size = Message(platform::WindowMessageType::Size);
  size.width = 320;
  size.height = 200;
  vela->WindowProc(size);
  EXPECT_EQ(std::vector<std::string>{"Reset 320x200 windowed"}, graphics->Calls("Reset"));
  EXPECT_EQ(320, vela->State_GetInt(velaInt_ScreenWidth));
  // An all-zero clip rect sets the viewport to the whole screen, which is now 320x200.
  vela->Gfx_SetClipRect(0, 0, 0, 0);
  EXPECT_EQ("Viewport 0 0 320 200", graphics->Calls("Viewport").back());
}

// The first texture state change draws the batched quad before its sampler is set. Each change
// then applies at once on stage 0: point wrap, then point clamp.
TEST_F(GraphicsStartupTest, TextureStatesFlushAndApplyAtOnce) {
  Initiate();
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  const velaTexturedQuad quad = testquads::Quad(0, 0, 10, 10, 0xFFFFFFFF);
  vela->Gfx_DrawQuad(&quad);
  graphics->ClearRecord();
  vela->State_SetBool(velaBool_TextureFilter, false);
  vela->State_SetBool(velaBool_TextureClamp, true);
  EXPECT_EQ((std::vector<std::string>{"Draw quads 1", "Sampler 0 point wrap", "Sampler 0 point clamp"}),
            graphics->calls);
  vela->Gfx_FinishScene();
}

}  // namespace
