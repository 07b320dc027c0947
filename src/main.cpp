// Opens the engine window and runs the main loop until the window is closed or Escape is pressed.
#include <cstdio>

#include "engine/VELA.h"

namespace {

VELA* g_vela = nullptr;

bool Frame() { return g_vela->Input_KeyPressed(0x1B); }

}  // namespace

int main() {
  g_vela = velaAcquire(VELA_VERSION);
  g_vela->State_SetText(velaText_LogFile, "app.log");
  g_vela->State_SetText(velaText_Title, "Tamberin");
  g_vela->State_SetInt(velaInt_ScreenWidth, 1024);
  g_vela->State_SetInt(velaInt_ScreenHeight, 768);
  g_vela->State_SetBool(velaBool_Windowed, true);
  g_vela->State_SetBool(velaBool_HideCursor, false);
  g_vela->State_SetInt(velaInt_FrameRate, 60);
  g_vela->State_SetFunc(velaFunc_Frame, Frame);
  if (!g_vela->System_Initiate()) {
    std::fprintf(stderr, "%s\n", g_vela->System_GetLastError());
    g_vela->System_Release();
    return 1;
  }
  g_vela->System_Start();
  g_vela->System_Release();
  return 0;
}
