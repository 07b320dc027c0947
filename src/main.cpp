// Until the game itself runs, the program shows the demo content through the engine object: the
// resource script's group 1 drawn in a window, the ball bouncing, sparks following the mouse and
// the "Cursor" sprite as the mouse cursor. Settings come from app.ini, copied into the per-user
// data folder on first start, where Log.html and app.log are written too. Escape or closing the
// window quits; a failed start exits with status 1.
#include <cmath>
#include <filesystem>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/App/DataFolder.h"
#include "engine/Interface/VELA_Impl.h"
#include "engine/Drawing/velaAnimation.h"
#include "engine/Drawing/velaFont.h"
#include "engine/Drawing/velaParticleSystem.h"
#include "engine/Resources/velaStringTable.h"
#include "engine/Drawing/velaWarpMesh.h"
#include "scene/EntityManagerHook.h"
#include "src/Bindings/LuaBinderOrder.h"

namespace {

class DemoEngine final : public OrrinFramework::CEngine {
 public:
  DemoEngine() {
    caption_ = "Tamberin";
    screenWidth_ = 1024.0f;
    screenHeight_ = 768.0f;
    clearColor_ = 0xFF101820;
    resourceScript_ = "data\\Resource\\main.res";
    dataFolder_ = OrrinFramework::FindWritableDataFolder("Tamberin", "");
    SetEntityManagerHook(OrrinFramework::MakeEntityManagerHook());
  }

  void Begin() {
    vela_->State_SetInt(velaInt_FrameRate, 60);
    if (velaParticleSystem* sparkle = resourceCatalog_->FetchParticleSystem("Sparkle")) sparkle->Fire();
    if (velaAnimation* ball = resourceCatalog_->FetchAnimation("Ball")) ball->Play();
  }

  bool Update(float dt) override {
    if (velaParticleSystem* sparkle = resourceCatalog_->FetchParticleSystem("Sparkle")) {
      sparkle->SetEmitterPos(mouseX_, mouseY_);
      sparkle->Advance(dt);
    }
    if (velaAnimation* ball = resourceCatalog_->FetchAnimation("Ball")) ball->Advance(dt);
    quit_ = vela_->Input_KeyPressed(0x1B);
    return false;
  }

  bool Render() override {
    if (velaWarpMesh* floor = resourceCatalog_->FetchWarpMesh("Floor")) {
      const float wave = 6.0f * vela_->Timer_TotalTime();
      for (int row = 1; row < 4; ++row)
        for (int col = 1; col < 4; ++col)
          floor->SetDisplacement(col, row, 4.0f * std::sin(wave + float(col + row)), 4.0f * std::cos(wave + float(col)),
                                 0);
      floor->Render(384, 200);
    }
    if (velaAnimation* ball = resourceCatalog_->FetchAnimation("Ball")) ball->Draw(512, 520);
    velaFont* font = resourceCatalog_->FetchFont("Default");
    velaStringTable* texts = resourceCatalog_->FetchStringTable("Texts");
    if (font && texts) font->DrawText(512, 100, 2, texts->Find("HELLO"));
    if (velaParticleSystem* sparkle = resourceCatalog_->FetchParticleSystem("Sparkle")) sparkle->Draw();
    return false;
  }
};

}  // namespace

int main() {
  Tamberin::QueueLuaBinders();
  VELA_Impl* vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
  // Run from a source tree, the content sits in the working folder rather than beside the program.
  if (!std::filesystem::exists(std::string(vela->Resource_FullPath("data"))))
    vela->SetAppFolder(std::filesystem::current_path().string());
  int status = 0;
  {
    DemoEngine demo;
    if (demo.Initialize()) {
      demo.Begin();
      if (!vela->System_Start()) status = 1;
    } else {
      status = 1;
    }
  }
  vela->System_Release();
  return status;
}
