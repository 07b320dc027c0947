// The reference scene drawn through the engine as a game draws it: one sprite per texture, moved,
// recut and recoloured quad by quad. Headless (SDL offscreen, llvmpipe without a GPU). Each frame
// ends as the floor's does: Gfx_FinishScene, then glFinish, so both wait for their pixels.
// Usage: vela_bench_engine [--frames N] [--warmup N] [--dump FILE]
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchRun.h"
#include "BenchScene.h"
#include "engine/Interface/VELA.h"
#include "engine/Drawing/velaSprite.h"

namespace {

int DrawScene(VELA* vela, BenchRun& run) {
  const BenchScene scene;
  std::vector<velaTexture> textures;
  std::vector<std::unique_ptr<velaSprite>> sprites;
  for (const BenchTexture& source : scene.Textures()) {
    const velaTexture texture = vela->Texture_New(source.width, source.height);
    uint32_t* pixels = texture ? vela->Texture_LockPixels(texture, false, 0, 0, 0, 0) : nullptr;
    if (!pixels) {
      std::fprintf(stderr, "%s\n", vela->System_GetLastError());
      return 1;
    }
    std::copy(source.pixels.begin(), source.pixels.end(), pixels);
    vela->Texture_UnlockPixels(texture);
    textures.push_back(texture);
    sprites.push_back(std::make_unique<velaSprite>(texture, 0.0f, 0.0f, float(source.width), float(source.height)));
  }

  std::vector<BenchQuad> quads;
  for (int frame = 0; frame < run.TotalFrames(); ++frame) {
    scene.Frame(frame, &quads);
    if (!vela->Gfx_BeginScene(0)) return 1;
    vela->Gfx_ClearScreen(0xFF000000);
    for (const BenchQuad& q : quads) {
      velaSprite& sprite = *sprites[size_t(q.texture)];
      sprite.SetSourceRect(q.sx, q.sy, q.sw, q.sh);
      sprite.SetVertexColor(q.color);
      sprite.SetBlendMode(q.additive ? (BLEND_COLORMUL | BLEND_ALPHAADD) : BLEND_DEFAULT);
      sprite.Draw(q.x, q.y);
    }
    vela->Gfx_FinishScene();
    glFinish();
    if (!run.EndFrame(frame, BenchScene::kWidth, BenchScene::kHeight)) return 1;
  }
  run.Report("engine", quads.size());
  for (velaTexture texture : textures) vela->Texture_Delete(texture);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  BenchRun run;
  if (!run.Parse(argc, argv)) return 2;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  VELA* vela = velaAcquire(VELA_VERSION);
  vela->State_SetBool(velaBool_Windowed, true);
  vela->State_SetBool(velaBool_TextureFilter, true);
  vela->State_SetInt(velaInt_ScreenWidth, BenchScene::kWidth);
  vela->State_SetInt(velaInt_ScreenHeight, BenchScene::kHeight);
  int result = 1;
  if (vela->System_Initiate())
    result = DrawScene(vela, run);
  else
    std::fprintf(stderr, "%s\n", vela->System_GetLastError());
  vela->System_Release();
  return result;
}
