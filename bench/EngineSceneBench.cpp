// Draws the benchmark scene through the engine (headless: SDL offscreen, llvmpipe without a GPU)
// and prints the median time a frame takes, present included. Usage: vela_bench_engine [frames]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchScene.h"
#include "engine/VELA.h"

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  VELA* vela = velaAcquire(VELA_VERSION);
  vela->State_SetBool(velaBool_Windowed, true);
  vela->State_SetInt(velaInt_ScreenWidth, BenchScene::kWidth);
  vela->State_SetInt(velaInt_ScreenHeight, BenchScene::kHeight);
  if (!vela->System_Initiate()) {
    std::fprintf(stderr, "%s\n", vela->System_GetLastError());
    vela->System_Release();
    return 1;
  }

  const BenchScene scene;
  std::vector<velaTexture> textures;
  for (const BenchTexture& source : scene.Textures()) {
    const velaTexture texture = vela->Texture_New(source.width, source.height);
    uint32_t* pixels = vela->Texture_LockPixels(texture, false, 0, 0, 0, 0);
    std::copy(source.pixels.begin(), source.pixels.end(), pixels);
    vela->Texture_UnlockPixels(texture);
    textures.push_back(texture);
  }

  std::vector<BenchQuad> quads;
  std::vector<double> times;
  auto last = std::chrono::steady_clock::now();
  for (int frame = -20; frame < frames; ++frame) {
    scene.Frame(frame + 20, &quads);
    vela->Gfx_BeginScene(0);
    vela->Gfx_ClearScreen(0xFF000000);
    velaTexturedQuad record;
    for (const BenchQuad& q : quads) {
      const float xs[4] = {q.x, q.x + q.w, q.x + q.w, q.x};
      const float ys[4] = {q.y, q.y, q.y + q.h, q.y + q.h};
      const float us[4] = {q.u0, q.u1, q.u1, q.u0};
      const float vs[4] = {q.v0, q.v0, q.v1, q.v1};
      for (int i = 0; i < 4; ++i) record.v[i] = {xs[i], ys[i], 0.5f, q.color, us[i], vs[i], 0.0f, 0.0f};
      record.tex = textures[size_t(q.texture)];
      record.blend = q.additive ? (BLEND_COLORMUL | BLEND_ALPHAADD) : BLEND_DEFAULT;
      vela->Gfx_DrawQuad(&record);
    }
    vela->Gfx_FinishScene();
    const auto now = std::chrono::steady_clock::now();
    if (frame >= 0) times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  std::printf("engine: %d frames of %zu quads, median %.3f ms per frame\n", frames, quads.size(), MedianMs(times));
  vela->System_Release();
  return 0;
}
