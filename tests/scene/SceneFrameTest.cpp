// Whole headless frames through the harness: nested entities land on the screen in layer and
// depth order and move with their parents; injected input reaches the entities' updates.
#include <gtest/gtest.h>

#include "ProbeEntity.h"
#include "SceneHarness.h"
#include "engine/Interface/velaEngineRef.h"
#include "platform/VirtualKeys.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kBlack = 0xFF000000;

class SceneFrameTest : public testsupport::SceneHarness {
 protected:
  // Probes here have no journal, so only their pixels are checked; x and y are relative to any
  // parent attached later.
  ProbeEntity* Square(float x, float y, float size, uint32_t color) {
    auto* entity = new ProbeEntity(nullptr, "square", size, color);
    entity->SetXY(x, y);
    Manager().Add(entity);
    return entity;
  }
  void ExpectColor(uint32_t expected, int x, int y) {
    // Alpha is masked off on both sides, so only the RGB of the framebuffer is compared.
    EXPECT_EQ(expected & 0xFFFFFF, Pixel(x, y) & 0xFFFFFF) << "at " << x << ", " << y;
  }
};

TEST_F(SceneFrameTest, NestedEntitiesDrawInLayerAndDepthOrder) {
  ProbeEntity* parent = Square(100, 100, 200, kRed);
  ProbeEntity* child = Square(50, 50, 100, kGreen);
  child->AttachTo(parent);
  child->SetZ(1);
  // Yellow spans 80 to 120 at Z -1 and draws under the red parent at 100 to 300, so 90, 90 is
  // yellow and 110, 110 is red over it.
  Square(80, 80, 40, kYellow)->SetZ(-1);
  ProbeEntity* overlay = Square(240, 240, 40, kBlue);
  overlay->SetLayer(1);
  overlay->SetZ(-50);  // depth counts only within a layer
  Frame();

  ExpectColor(kYellow, 90, 90);
  ExpectColor(kRed, 110, 110);
  ExpectColor(kGreen, 160, 160);
  // Blue spans 240 to 280 in layer 1, so it covers red here despite its Z of -50.
  ExpectColor(kBlue, 245, 245);
  ExpectColor(kRed, 290, 290);
  ExpectColor(kBlack, 400, 400);

  // The child's screen position follows its parent: 500 plus 50, so it spans 550 to 650 and 160,
  // 160 turns black.
  parent->SetX(500);
  Frame();
  ExpectColor(kBlack, 160, 160);
  ExpectColor(kGreen, 560, 160);

  // Hiding the parent removes the child with it; the top-level blue square is unaffected.
  parent->Hide();
  Frame();
  ExpectColor(kBlack, 560, 160);
  ExpectColor(kBlue, 245, 245);
}

TEST_F(SceneFrameTest, TranslucencyComposesDownTheTree) {
  ProbeEntity* parent = Square(100, 100, 100, 0xFFFFFFFF);
  ProbeEntity* child = Square(0, 0, 50, 0xFFFFFFFF);
  child->AttachTo(parent);
  child->SetZ(1);
  parent->SetOpacity(0.5f);
  child->SetOpacity(0.5f);
  Frame();
  // White at half over black, then white at a quarter over that grey.
  EXPECT_NEAR(0x80, int(Pixel(180, 180) & 0xFF), 2);
  // The child composes to opacity 0.25: 0x80 + (0xFF - 0x80) / 4 = 0x9F at 120, 120, while 180,
  // 180 lies under the parent only.
  EXPECT_NEAR(0x80 + (0xFF - 0x80) / 4, int(Pixel(120, 120) & 0xFF), 2);
}

// Reads the input the engine holds during its update.
class InputProbe : public OrrinFramework::CEntity {
 public:
  // Reads engine input inside Update, so the values are the state the engine holds while the
  // manager updates during a Frame.
  void Update(float) override {
    velaEngineRef vela;
    vela->Input_ReadMouse(&mouseX, &mouseY);
    keyA = vela->Input_GetKeyState('A');
    clicked = vela->Input_KeyPressed(platform::VK_LBUTTON);
    released = vela->Input_KeyReleased(platform::VK_LBUTTON);
  }
  float mouseX = -1, mouseY = -1;
  bool keyA = false, clicked = false, released = false;
};

TEST_F(SceneFrameTest, InjectedInputReachesTheEntitiesUpdate) {
  auto* probe = new InputProbe();
  Manager().Add(probe);
  Frame();
  MouseMove(300, 200);
  Key(true, SDLK_a, SDL_SCANCODE_A);
  MouseButton(true, 300, 200);
  Frame();
  EXPECT_EQ(300.0f, probe->mouseX);
  EXPECT_EQ(200.0f, probe->mouseY);
  EXPECT_TRUE(probe->keyA);
  EXPECT_TRUE(probe->clicked);
  EXPECT_FALSE(probe->released);
  // In the release frame the key reads up, the press no longer reports, and the release does, so
  // press and release each show for one frame.
  Key(false, SDLK_a, SDL_SCANCODE_A);
  MouseButton(false, 300, 200);
  Frame();
  EXPECT_FALSE(probe->keyA);
  EXPECT_FALSE(probe->clicked);
  EXPECT_TRUE(probe->released);
}

}  // namespace
