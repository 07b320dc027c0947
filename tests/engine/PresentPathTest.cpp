// The two ways the back buffer reaches the window: drawn straight into it when the window has the
// logical size, or drawn offscreen and scaled into a larger window with bars. Both must show the
// same logical picture, and in both the pixel under the mouse must be the logical pixel the
// engine reports for it. Headless: SDL offscreen, whose full-screen desktop is 1024 x 768.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "FileBytes.h"
#include "PinLibraries.h"
#include "TempFolder.h"
#include "engine/Interface/VELA_Impl.h"
#include "platform/GlGraphicsDevice.h"
#include "platform/Services.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kCell = 16;

std::function<void()> g_inFrame;

bool RunOneFrame() {
  if (g_inFrame) g_inFrame();
  return true;
}

// Distinct flat colours per cell, so a scaled copy keeps them exactly away from cell edges.
uint32_t CellColor(int column, int row, uint32_t salt) {
  return 0xFF000000 | uint32_t(column * 5 & 0xFF) << 16 | uint32_t(row * 8 & 0xFF) << 8 | salt;
}

void FlatQuad(VELA* vela, float x, float y, float w, float h, uint32_t color, velaTexture texture = 0) {
  velaTexturedQuad quad;
  quad.blend = BLEND_DEFAULT;
  quad.tex = texture;
  const float xs[4] = {x, x + w, x + w, x};
  const float ys[4] = {y, y, y + h, y + h};
  const float us[4] = {0, 1, 1, 0};
  const float vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) quad.v[i] = {xs[i], ys[i], 0.5f, color, us[i], vs[i], 0.0f, 0.0f};
  vela->Gfx_DrawQuad(&quad);
}

struct Shown {
  bool drawnIntoWindow = false;
  std::string screenshot;
  int checkedUnderMouse = 0;
  int blackRowsAbove = 0;  // window rows that are wholly black, from the top and from the bottom
  int blackRowsBelow = 0;
};

class PresentPathTest : public ::testing::Test {
 protected:
  void TearDown() override { g_inFrame = nullptr; }

  // Starts the engine windowed or full screen, draws one picture (cells, a clipped area and a
  // render target drawn back), saves it as a screenshot, then moves the mouse over a grid of window
  // points and checks each against the window's pixels.
  Shown Show(bool windowed) {
    Shown shown;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    VELA_Impl* vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
    const platform::Services services = platform::MakeDesktopServices();
    vela->UseServices(services);
    vela->SetAppFolder(folder.Path());
    vela->State_SetBool(velaBool_Windowed, windowed);
    vela->State_SetBool(velaBool_RunUnfocused, true);
    vela->State_SetInt(velaInt_ScreenWidth, kWidth);
    vela->State_SetInt(velaInt_ScreenHeight, kHeight);
    vela->State_SetFunc(velaFunc_Frame, RunOneFrame);
    if (vela->System_Initiate()) {
      testsupport::PinLoadedLibraries();
      Draw(vela, *services.graphics, windowed ? "direct.bmp" : "letterboxed.bmp", &shown);
      shown.drawnIntoWindow = static_cast<platform::GlGraphicsDevice&>(*services.graphics).DrawsIntoWindow();
      CheckMouse(vela, &shown);
    } else {
      ADD_FAILURE() << vela->System_GetLastError();
    }
    vela->System_Release();
    return shown;
  }

  void Draw(VELA_Impl* vela, platform::GraphicsDevice& device, const char* name, Shown* shown) {
    const velaTarget target = vela->Target_New(64, 32, false);
    ASSERT_NE(0u, target);
    ASSERT_TRUE(vela->Gfx_BeginScene(target));
    vela->Gfx_ClearScreen(0xFF102030);
    FlatQuad(vela, 0, 0, 32, 16, 0xFFF0F000);  // top-left quarter
    vela->Gfx_FinishScene();

    const std::string path = folder / name;
    vela->System_SaveScreenshot(path.c_str());
    ASSERT_TRUE(vela->Gfx_BeginScene(0));
    vela->Gfx_ClearScreen(0xFF000000);
    for (int row = 0; row < kHeight / kCell; ++row)
      for (int column = 0; column < kWidth / kCell; ++column)
        FlatQuad(vela, float(column * kCell), float(row * kCell), kCell, kCell, CellColor(column, row, 0x40));
    vela->Gfx_SetClipRect(96, 64, 208, 96);
    for (int row = 0; row < kHeight / kCell; ++row)
      for (int column = 0; column < kWidth / kCell; ++column)
        FlatQuad(vela, float(column * kCell), float(row * kCell), kCell, kCell, CellColor(column, row, 0xC0));
    vela->Gfx_SetClipRect(0, 0, 0, 0);
    FlatQuad(vela, 480, 320, 64, 32, 0xFFFFFFFF, vela->Target_Texture(target));
    vela->Gfx_FinishScene();
    vela->Target_Delete(target);

    shown->screenshot = testsupport::ReadBytes(path);
    ASSERT_FALSE(shown->screenshot.empty());
    SDL_Window* window = static_cast<SDL_Window*>(vela->State_GetWindow(velaHwnd_Window));
    SDL_GL_GetDrawableSize(window, &windowWidth_, &windowHeight_);
    window_.assign(size_t(windowWidth_) * size_t(windowHeight_), 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, windowWidth_, windowHeight_, GL_BGRA, GL_UNSIGNED_BYTE, window_.data());
    int w = 0, h = 0;
    ASSERT_TRUE(device.ReadBackBuffer(&logical_, &w, &h));
    while (shown->blackRowsAbove < windowHeight_ && BlackRow(shown->blackRowsAbove)) ++shown->blackRowsAbove;
    while (shown->blackRowsBelow < windowHeight_ && BlackRow(windowHeight_ - 1 - shown->blackRowsBelow))
      ++shown->blackRowsBelow;
  }

  bool BlackRow(int y) const {
    for (int x = 0; x < windowWidth_; ++x)
      if (WindowPixel(x, y)) return false;
    return true;
  }

  uint32_t WindowPixel(int x, int y) const {
    return window_[size_t(windowHeight_ - 1 - y) * size_t(windowWidth_) + size_t(x)] & 0xFFFFFF;
  }

  void CheckMouse(VELA_Impl* vela, Shown* shown) {
    const Uint32 windowId = SDL_GetWindowID(static_cast<SDL_Window*>(vela->State_GetWindow(velaHwnd_Window)));
    for (int wy = 3; wy < windowHeight_; wy += 29)
      for (int wx = 5; wx < windowWidth_; wx += 31) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId;
        event.motion.x = wx;
        event.motion.y = wy;
        ASSERT_EQ(1, SDL_PushEvent(&event));
        g_inFrame = nullptr;
        ASSERT_TRUE(vela->System_Start());
        float fx = 0, fy = 0;
        vela->Input_ReadMouse(&fx, &fy);
        const int lx = int(fx), ly = int(fy);
        // Scaled pixels next to a cell edge mix two cells; the rest show one cell's colour.
        const int cx = lx % kCell, cy = ly % kCell;
        if (cx == 0 || cx == kCell - 1 || cy == 0 || cy == kCell - 1) continue;
        EXPECT_EQ(logical_[size_t(ly) * kWidth + size_t(lx)] & 0xFFFFFF, WindowPixel(wx, wy))
            << "window " << wx << ", " << wy << " reported as " << lx << ", " << ly;
        ++shown->checkedUnderMouse;
      }
  }

  testsupport::TempFolder folder;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  std::vector<uint32_t> window_;
  std::vector<uint32_t> logical_;
};

TEST_F(PresentPathTest, DirectAndLetterboxedShowTheSamePictureAndMapTheMouseAlike) {
  const Shown direct = Show(true);
  EXPECT_TRUE(direct.drawnIntoWindow) << "a window of the logical size is drawn into directly";
  EXPECT_EQ(0, direct.blackRowsAbove);
  EXPECT_EQ(0, direct.blackRowsBelow);
  EXPECT_GT(direct.checkedUnderMouse, 200);

  const Shown letterboxed = Show(false);
  EXPECT_FALSE(letterboxed.drawnIntoWindow) << "the 1024 x 768 desktop is larger than the screen";
  // Scaled by 1.28 to 1024 x 614, with bars of 77 rows above and below.
  EXPECT_EQ(77, letterboxed.blackRowsAbove);
  EXPECT_EQ(77, letterboxed.blackRowsBelow);
  EXPECT_GT(letterboxed.checkedUnderMouse, 200);

  ASSERT_FALSE(direct.screenshot.empty());
  EXPECT_TRUE(direct.screenshot == letterboxed.screenshot) << "the same logical picture";
}

}  // namespace
