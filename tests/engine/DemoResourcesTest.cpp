// The demo's resource script: every kind it declares loads from the bundled content without a
// complaint, and one frame drawn with them on the real graphics device shows each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DesktopEngineFixture.h"
#include "engine/Drawing/velaAnimation.h"
#include "engine/Drawing/velaFont.h"
#include "engine/Drawing/velaParticleSystem.h"
#include "engine/Resources/velaResourceCatalog.h"
#include "engine/Drawing/velaSprite.h"
#include "engine/Resources/velaStringTable.h"
#include "engine/Drawing/velaWarpMesh.h"

namespace {

namespace fs = std::filesystem;

class DemoResourcesTest : public DesktopEngineFixture {
 protected:
  void SetUp() override {
    DesktopEngineFixture::SetUp();
    vela->SetAppFolder(VELA_SOURCE_DIR);
    vela->State_SetBool(velaBool_Sound, false);
    Start(1024, 768);
  }
  // How many pixels of the rectangle differ from the black background.
  int Lit(const std::vector<uint32_t>& screen, int x, int y, int w, int h) const {
    int lit = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) lit += (screen[size_t(j) * 1024 + i] & 0xFFFFFF) != 0;
    return lit;
  }
};

TEST_F(DemoResourcesTest, EveryKindLoadsAndDrawsInOneFrame) {
  const size_t startupLines = LogLines().size();
  velaResourceCatalog catalog("data\\Resource\\main.res");
  ASSERT_TRUE(catalog.LoadGroup(1));
  const std::vector<std::string> log = LogLines();
  EXPECT_EQ(startupLines, log.size()) << "complaint: " << log.back();

  velaSprite* cursor = catalog.FetchSprite("Cursor");
  velaAnimation* ball = catalog.FetchAnimation("Ball");
  velaFont* font = catalog.FetchFont("Default");
  velaParticleSystem* sparkle = catalog.FetchParticleSystem("Sparkle");
  velaWarpMesh* floor = catalog.FetchWarpMesh("Floor");
  velaStringTable* texts = catalog.FetchStringTable("Texts");
  const velaTarget canvas = catalog.FetchTarget("Canvas");
  ASSERT_TRUE(cursor && ball && font && sparkle && floor && texts && canvas);
  ASSERT_NE(nullptr, catalog.FetchResource("Notes"));
  ASSERT_NE(nullptr, texts->Find("HELLO"));
  EXPECT_NE(nullptr, catalog.FindDescriptor(RES_EFFECT, "Click")) << "declared, loaded with its own group";

  sparkle->StartAt(700, 420);
  for (int i = 0; i < 10; ++i) sparkle->Advance(0.05f);
  ball->Play();
  ball->Advance(0.0f);
  ball->Advance(0.2f);

  ASSERT_TRUE(vela->Gfx_BeginScene(canvas));
  vela->Gfx_ClearScreen(0xFFFF0000);
  vela->Gfx_FinishScene();

  const std::string shot = folder / "shot.bmp";
  vela->System_SaveScreenshot(shot.c_str());
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_ClearScreen(0xFF000000);
  floor->Render(0, 0);
  cursor->Draw(300, 100);
  ball->Draw(480, 300);
  font->DrawText(600, 100, 0, texts->Find("HELLO"));
  sparkle->Draw();
  velaSprite target(vela->Target_Texture(canvas), 0, 0, 64, 64);
  target.Draw(800, 500);
  vela->Gfx_FinishScene();

  const std::vector<uint32_t> screen = Screen();
  ASSERT_EQ(1024u * 768u, screen.size());
  EXPECT_GT(Lit(screen, 0, 0, 256, 256), 60000) << "the floor";
  EXPECT_EQ(0xFFFFFFu, screen[size_t(110) * 1024 + 302] & 0xFFFFFF) << "the cursor";
  EXPECT_GT(Lit(screen, 448, 236, 64, 64), 1000) << "the ball";
  EXPECT_GT(Lit(screen, 600, 100, 200, 24), 300) << "the text";
  EXPECT_GT(Lit(screen, 600, 300, 200, 140), 20) << "the sparks";
  EXPECT_EQ(0xFF0000u, screen[size_t(520) * 1024 + 820] & 0xFFFFFF) << "the render target";
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_GT(fs::file_size(shot), 1024u * 768u * 3u);
}

}  // namespace
