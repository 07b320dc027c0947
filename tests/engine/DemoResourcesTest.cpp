// The game's resource script: its start-up group loads from the bundled content without a
// complaint, and one frame drawn with its cursors, font and button faces on the real graphics
// device shows each of them.
#include <gtest/gtest.h>

#include "DesktopEngineFixture.h"
#include "engine/Drawing/velaAnimation.h"
#include "engine/Drawing/velaFont.h"
#include "engine/Drawing/velaSprite.h"
#include "engine/Resources/velaResourceCatalog.h"

namespace {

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

TEST_F(DemoResourcesTest, StartupGroupLoadsAndDrawsInOneFrame) {
  const size_t startupLines = LogLines().size();
  velaResourceCatalog catalog("data\\Resource\\main.res");
  ASSERT_TRUE(catalog.LoadGroup(1));
  const std::vector<std::string> log = LogLines();
  EXPECT_EQ(startupLines, log.size()) << "complaint: " << log.back();

  velaAnimation* cursors[] = {catalog.FetchAnimation("CursorDefault"), catalog.FetchAnimation("CursorActive"),
                              catalog.FetchAnimation("CursorGlass")};
  velaSprite* buttons[] = {catalog.FetchSprite("ButtonUp"), catalog.FetchSprite("ButtonOver"),
                           catalog.FetchSprite("ButtonDown")};
  velaFont* font = catalog.FetchFont("Main");
  for (velaAnimation* cursor : cursors) ASSERT_NE(nullptr, cursor);
  for (velaSprite* button : buttons) ASSERT_NE(nullptr, button);
  ASSERT_NE(nullptr, font);

  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_ClearScreen(0xFF000000);
  for (int i = 0; i < 3; ++i) {
    cursors[i]->Play();
    cursors[i]->Draw(100.0f + 100.0f * float(i), 100.0f);
    buttons[i]->Draw(512.0f, 300.0f + 100.0f * float(i));
  }
  font->DrawText(512.0f, 650.0f, 2, "Lantern Row");
  vela->Gfx_FinishScene();

  const std::vector<uint32_t> screen = Screen();
  ASSERT_EQ(1024u * 768u, screen.size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(Lit(screen, 80 + 100 * i, 80, 48, 48), 60) << "cursor " << i;
    EXPECT_GT(Lit(screen, 384, 268 + 100 * i, 256, 64), 10000) << "button face " << i;
  }
  EXPECT_GT(Lit(screen, 400, 640, 224, 30), 200) << "the text";
}

}  // namespace
