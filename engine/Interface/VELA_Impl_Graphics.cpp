// Graphics start-up, mode parameters, device restore and the drawing operations, which the
// renderer carries out.
#include "engine/Interface/VELA_Impl.h"
#include "engine/Interface/velaDisplayMode.h"

using platform::PixelFormat;

// Runs once the window exists. It opens the device, logs the adapter and requires two texture
// stages. It then picks formats for both windowed and full-screen modes and sizes the window.
// Finally it creates the device and attaches it to textures_, targets_ and renderer_. Every
// failure posts an error and returns false.
bool VELA_Impl::InitGraphics() {
  platform::GraphicsDevice& device = *services_.graphics;
  if (!device.Open(services_.window->Handle())) {
    PostError("Can't create D3D interface");
    return false;
  }
  const platform::AdapterIdentifier adapter = device.Identifier();
  System_WriteLog("D3D Driver: %s", adapter.driver.c_str());
  System_WriteLog("Description: %s", adapter.description.c_str());
  System_WriteLog("Version: %d.%d.%d.%d", adapter.version[0], adapter.version[1], adapter.version[2],
                  adapter.version[3]);
  const platform::DeviceCaps caps = device.Caps();
  System_WriteLog("MaxSimultaneousTextures: %d", caps.maxSimultaneousTextures);
  if (caps.maxSimultaneousTextures < 2) {
    PostError("Single pass multitexturing not supported");
    return false;
  }

  platform::DisplayMode desktop;
  // A missing desktop format is fatal only when starting windowed. The windowed params then keep
  // Unknown, which later makes SwitchWindowed refuse any switch.
  if (!device.DesktopMode(&desktop) || desktop.format == PixelFormat::Unknown) {
    desktop.format = PixelFormat::Unknown;
    PostError("Can't determine desktop video mode");
    if (windowed_) return false;
  }
  // A frame rate of -1 requests vsync for both modes.
  const bool vsync = frameRate_ == -1;
  windowedParams_ = {screenWidth_, screenHeight_, desktop.format, true, vsync, zBuffer_};
  const PixelFormat fullScreenFormat = velaChooseFullScreenFormat(
      device.FullScreenModes(screenWidth_, screenHeight_), screenWidth_, screenHeight_, screenBpp_);
  // Likewise, a missing full-screen format is fatal only when starting full screen.
  if (fullScreenFormat == PixelFormat::Unknown) {
    PostError("Can't find appropriate full screen video mode");
    if (!windowed_) return false;
  }
  fullScreenParams_ = {screenWidth_, screenHeight_, fullScreenFormat, false, vsync, zBuffer_};
  // The back buffer is made for the mode the window gets.
  AdjustWindow();
  // screenBpp_ is overwritten with the depth of the mode actually used (the desktop's format when
  // windowed), so a requested depth may not survive.
  screenBpp_ = velaColorDepth(CurrentParams().format);

  if (!device.CreateDevice(CurrentParams())) {
    PostError("Can't create D3D device");
    return false;
  }
  deviceReady_ = true;
  System_WriteLog("Mode: %d x %d x %s\n", screenWidth_, screenHeight_, velaFormatName(fullScreenFormat));

  textures_.Attach(&device);
  targets_.Attach(&device);
  renderer_.Attach(&device, screenWidth_, screenHeight_, zBuffer_);
  // Device resources are built for the current format; deviceReady_ is already true if this step
  // fails.
  if (!renderer_.InitDeviceResources(textureFilter_, textureClamp_, CurrentParams().format)) return false;
  renderer_.Clear(0);
  return true;
}

void VELA_Impl::DoneGraphics() {
  // Teardown runs in reverse of InitGraphics: the pending screenshot and render targets go first,
  // and the device is closed last.
  screenshot_.Cancel();
  targets_.Clear();
  textures_.Detach();
  renderer_.Detach();
  services_.graphics->Close();
  deviceReady_ = false;
}

bool VELA_Impl::RestoreGraphics() {
  // Resources are released before Reset and rebuilt after it. The application's gfxRestoreFunc_
  // then recreates its own resources, and its answer becomes the result.
  if (!deviceReady_) return false;
  renderer_.ReleaseDeviceResources();
  if (!services_.graphics->Reset(CurrentParams())) return false;
  if (!renderer_.InitDeviceResources(textureFilter_, textureClamp_, CurrentParams().format)) return false;
  return gfxRestoreFunc_ ? gfxRestoreFunc_() : true;
}

void VELA_Impl::ApplyVsync() {
  // Both parameter sets are updated so that a later mode switch keeps the same vsync setting.
  windowedParams_.vsync = fullScreenParams_.vsync = frameRate_ == -1;
  RestoreGraphics();
}

void VELA_Impl::ResizeBackBuffer(int width, int height) {
  // Only the windowed params take the new size; fullScreenParams_ keep the start-up size.
  screenWidth_ = windowedParams_.width = width;
  screenHeight_ = windowedParams_.height = height;
  renderer_.SetScreenSize(width, height);
  RestoreGraphics();
}

bool VELA_Impl::Gfx_BeginScene(velaTarget target) {
  if (!deviceReady_) return false;
  // When Lost, the frame is skipped until the device can be reset. When Resettable and windowed,
  // the desktop format is re-read first, since it may have changed, and then the device is reset.
  switch (services_.graphics->CooperativeLevel()) {
    case platform::DeviceState::Lost:
      return false;
    case platform::DeviceState::Resettable:
      if (windowed_) {
        platform::DisplayMode desktop;
        if (!services_.graphics->DesktopMode(&desktop) || desktop.format == PixelFormat::Unknown) {
          PostError("Can't determine desktop video mode");
          return false;
        }
        windowedParams_.format = desktop.format;
        screenBpp_ = velaColorDepth(windowedParams_.format);
      }
      if (!RestoreGraphics()) return false;
      break;
    case platform::DeviceState::Ready:
      break;
  }
  return renderer_.BeginScene(target);
}

void VELA_Impl::Gfx_FinishScene() { renderer_.FinishScene(); }

void VELA_Impl::Gfx_ClearScreen(uint32_t color) { renderer_.Clear(color); }

void VELA_Impl::Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) {
  renderer_.DrawLine(x1, y1, x2, y2, color, z);
}

void VELA_Impl::Gfx_DrawTriangle(const velaTexturedTriangle* triangle) {
  // A null pointer is ignored rather than passed on to the renderer.
  if (triangle) renderer_.DrawTriangle(*triangle);
}

void VELA_Impl::Gfx_DrawQuad(const velaTexturedQuad* quad) {
  if (quad) renderer_.DrawQuad(*quad);
}

velaQuadVertex* VELA_Impl::Gfx_OpenBatch(int kind, velaTexture texture, velaTexture secondTexture, int blend,
                                         int* maxPrimitives) {
  return renderer_.OpenBatch(kind, texture, secondTexture, blend, maxPrimitives);
}

void VELA_Impl::Gfx_CloseBatch(int primitives) { renderer_.CloseBatch(primitives); }

void VELA_Impl::Gfx_SetClipRect(int x, int y, int width, int height) { renderer_.SetClipRect(x, y, width, height); }

void VELA_Impl::Gfx_SetViewTransform(float x, float y, float dx, float dy, float rotation, float hscale,
                                     float vscale) {
  renderer_.SetViewTransform(x, y, dx, dy, rotation, hscale, vscale);
}
