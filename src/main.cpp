// Until the game itself runs, the program shows the demo content through the engine: the
// resource script's group 1 drawn in a window, the ball bouncing and sparks following the mouse.
// Escape or closing the window quits.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/VELA_Impl.h"
#include "engine/velaAnimation.h"
#include "engine/velaFont.h"
#include "engine/velaParticleSystem.h"
#include "engine/velaResourceCatalog.h"
#include "engine/velaSprite.h"
#include "engine/velaStringTable.h"
#include "engine/velaWarpMesh.h"

namespace {

VELA_Impl* g_vela = nullptr;
velaResourceCatalog* g_catalog = nullptr;

bool Frame() {
  const float dt = g_vela->Timer_FrameDelta();
  float x = 0, y = 0;
  g_vela->Input_ReadMouse(&x, &y);
  if (velaParticleSystem* sparkle = g_catalog->FetchParticleSystem("Sparkle")) {
    sparkle->SetEmitterPos(x, y);
    sparkle->Advance(dt);
  }
  if (velaAnimation* ball = g_catalog->FetchAnimation("Ball")) ball->Advance(dt);
  return g_vela->Input_KeyPressed(0x1B);
}

bool Render() {
  g_vela->Gfx_BeginScene(0);
  g_vela->Gfx_ClearScreen(0xFF101820);
  if (velaWarpMesh* floor = g_catalog->FetchWarpMesh("Floor")) {
    const float wave = 6.0f * g_vela->Timer_TotalTime();
    for (int row = 1; row < 4; ++row)
      for (int col = 1; col < 4; ++col)
        floor->SetDisplacement(col, row, 4.0f * std::sin(wave + float(col + row)), 4.0f * std::cos(wave + float(col)), 0);
    floor->Render(384, 200);
  }
  if (velaAnimation* ball = g_catalog->FetchAnimation("Ball")) ball->Draw(512, 520);
  velaFont* font = g_catalog->FetchFont("Default");
  velaStringTable* texts = g_catalog->FetchStringTable("Texts");
  if (font && texts) font->DrawText(512, 100, 2, texts->Find("HELLO"));
  if (velaParticleSystem* sparkle = g_catalog->FetchParticleSystem("Sparkle")) sparkle->Draw();
  float x = 0, y = 0;
  g_vela->Input_ReadMouse(&x, &y);
  if (velaSprite* cursor = g_catalog->FetchSprite("Cursor")) cursor->Draw(x, y);
  g_vela->Gfx_FinishScene();
  return false;
}

}  // namespace

int main() {
  g_vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
  // Run from a source tree, the content sits in the working folder rather than beside the program.
  if (!std::filesystem::exists(std::string(g_vela->Resource_FullPath("data"))))
    g_vela->SetAppFolder(std::filesystem::current_path().string());
  g_vela->State_SetText(velaText_LogFile, "app.log");
  g_vela->State_SetText(velaText_Title, "Tamberin");
  g_vela->State_SetInt(velaInt_ScreenWidth, 1024);
  g_vela->State_SetInt(velaInt_ScreenHeight, 768);
  g_vela->State_SetBool(velaBool_Windowed, true);
  g_vela->State_SetInt(velaInt_FrameRate, 60);
  g_vela->State_SetFunc(velaFunc_Frame, Frame);
  g_vela->State_SetFunc(velaFunc_Render, Render);
  if (!g_vela->System_Initiate()) {
    std::fprintf(stderr, "%s\n", g_vela->System_GetLastError());
    g_vela->System_Release();
    return 1;
  }
  {
    velaResourceCatalog catalog("data\\Resource\\main.res");
    g_catalog = &catalog;
    catalog.LoadGroup(1);
    if (velaParticleSystem* sparkle = catalog.FetchParticleSystem("Sparkle")) sparkle->Fire();
    if (velaAnimation* ball = catalog.FetchAnimation("Ball")) ball->Play();
    g_vela->System_Start();
    g_catalog = nullptr;
  }
  g_vela->System_Release();
  return 0;
}
