// Particle entities in headless frames: the fire on the first update, emission switched off and
// on, frozen while hidden and the two drawing rules, the entity's angle turning the emission, and
// the Lua class with its factory.
#include "scene/CParticleSystemEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "PsiWriter.h"
#include "SceneHarness.h"
#include "engine/Drawing/velaSprite.h"

namespace {

using OrrinFramework::CEntity;
using OrrinFramework::CParticleSystemEntity;

// A quarter turn in radians. The angle test gives the parent and the emitter half of it each, so
// together they make the quarter turn that sends particles right.
constexpr float kHalfPi = 1.57079632679f;

// Particles going straight up at 300 pixels a second, 30 a second, forever, each a white square of
// 6 pixels living 10 seconds.
std::string UpwardPsi(float direction = 0.0f) {
  // The `direction` argument is the sixth field written. The script test reads it back as
  // info.fDirection and gets 0.25 for UpwardPsi(0.25).
  testsupport::PsiWriter psi;
  psi.Int(0).Int(30).Float(-1.0f).Float(10.0f).Float(10.0f).Float(direction).Float(0.0f).Bool(false);
  // At 300 pixels a second, each 0.1 s frame carries a particle 30 pixels, so three frames move it
  // 90.
  psi.Float(300.0f).Float(300.0f);                                 // speed
  for (int i = 0; i < 6; ++i) psi.Float(0.0f);                     // gravity, radial, tangential
  psi.Float(6.0f).Float(6.0f).Float(0.0f);                         // size
  psi.Float(0.0f).Float(0.0f).Float(0.0f);                         // spin
  psi.Float(1).Float(1).Float(1).Float(1).Float(1).Float(1).Float(1).Float(1);  // white, opaque
  psi.Float(0.0f).Float(0.0f);
  return psi.Bytes();
}

// Draws another entity inside its own drawing, as a game object draws its effects.
class Painter : public CEntity {
 public:
  // The target is not owned. Painter only draws it inside its own Render, so the entity is drawn
  // even where the manager's own drawing of it is left out.
  explicit Painter(CEntity* target) : target_(target) {}
  void Render() override { target_->Render(); }

 private:
  CEntity* target_;
};

class CParticleSystemEntityTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    // A fixed seed makes the emission's random spread the same in every run, so the counts and the
    // bounding boxes can be compared exactly.
    vela->Random_SetSeed(1214);
    psi = folder / "up.psi";
    // Written in binary so the float bytes of the system reach the file unchanged.
    std::ofstream(psi, std::ios::binary) << UpwardPsi();
    sprite = std::make_shared<velaSprite>(0, 0.0f, 0.0f, 1.0f, 1.0f);
    // Hot spot in the middle, so each particle is drawn centred on its position.
    sprite->SetHotSpot(0.5f, 0.5f);
  }

  // Loaded, placed (`parent` first) and joined, so its next frame is its first update.
  CParticleSystemEntity* Emitter(float x, float y, CEntity* parent = nullptr) {
    auto* entity = new CParticleSystemEntity();
    entity->LoadSystem(psi, sprite);
    if (parent) entity->AttachTo(parent);
    entity->SetXY(x, y);
    Manager().Add(entity);
    // This frame only joins the entity. The fire comes with the update of the next frame, which is
    // what the first test checks.
    Frame();
    // Switched on after the join, so GetBoundingBox reports the live particles' extent that the
    // tests compare.
    entity->GetParticleSystem()->TrackBoundingBox(true);
    return entity;
  }

  // Lit pixels in the square of side 2 x `half` around (x, y).
  int LitAround(int x, int y, int half) {
    int lit = 0;
    for (int py = y - half; py < y + half; ++py)
      for (int px = x - half; px < x + half; ++px) lit += (Pixel(px, py) & 0xFFFFFF) != 0;
    return lit;
  }

  std::string psi;
  std::shared_ptr<velaSprite> sprite;
};

TEST_F(CParticleSystemEntityTest, FiresOnItsFirstUpdateAndEmitsFromTheNext) {
  CParticleSystemEntity* entity = Emitter(300, 300);
  velaParticleSystem* system = entity->GetParticleSystem();
  // Before the first update the age holds -2, which the tests treat as not yet fired.
  EXPECT_EQ(-2.0f, system->GetAge()) << "nothing fires before the first update";
  Frame(0.1f);
  EXPECT_EQ(-1.0f, system->GetAge()) << "fired, endlessly";
  EXPECT_EQ(0, system->GetParticlesAlive()) << "the first update does not advance";
  Frame(0.1f);
  // One advance of 0.1 s at 30 particles a second gives 0.1 x 30 = 3 particles.
  EXPECT_EQ(3, system->GetParticlesAlive());
  EXPECT_GT(LitAround(300, 300, 10), 0) << "drawn where the entity is";
  EXPECT_EQ(0, LitAround(150, 150, 20)) << "no trail from the screen's corner";
}

TEST_F(CParticleSystemEntityTest, GenerationOffStopsEmissionWhileParticlesMoveOn) {
  // Placed low, at y = 600, so particles rising 30 pixels a frame stay on screen over six frames.
  CParticleSystemEntity* entity = Emitter(300, 600);
  velaParticleSystem* system = entity->GetParticleSystem();
  for (int i = 0; i < 3; ++i) Frame(0.1f);
  entity->SetGeneration(false);
  const int alive = system->GetParticlesAlive();
  const float top = system->GetBoundingBox().y1;
  for (int i = 0; i < 3; ++i) Frame(0.1f);
  EXPECT_EQ(alive, system->GetParticlesAlive()) << "no new particles, the old ones live on";
  // Three frames x 0.1 s x 300 pixels a second = 90 pixels higher, which is what the expected top
  // of the box is reduced by.
  EXPECT_NEAR(top - 90.0f, system->GetBoundingBox().y1, 1.0f) << "still moving up";

  entity->SetGeneration(true);
  Frame(0.1f);
  // One frame of 0.1 s adds 3 new particles to the count taken when generation was switched off.
  EXPECT_EQ(alive + 3, system->GetParticlesAlive()) << "emitting again";
}

TEST_F(CParticleSystemEntityTest, GenerationSetBeforeTheFirstUpdatePreventsTheFire) {
  CParticleSystemEntity* entity = Emitter(300, 300);
  // Switched off before the update that would fire, so the age stays at -2 and nothing is ever
  // emitted.
  entity->SetGeneration(false);
  for (int i = 0; i < 4; ++i) Frame(0.1f);
  EXPECT_EQ(-2.0f, entity->GetParticleSystem()->GetAge());
  EXPECT_EQ(0, entity->GetParticleSystem()->GetParticlesAlive());
}

TEST_F(CParticleSystemEntityTest, HiddenParticlesFreezeAndDrawOnlyWithoutTheOpacityRule) {
  CParticleSystemEntity* entity = Emitter(300, 300);
  // Drawing through the Painter is how a hidden entity can still reach the screen. The later
  // checks tell apart the two drawing rules under this path.
  auto* painter = new Painter(entity);
  Manager().Add(painter);
  for (int i = 0; i < 3; ++i) Frame(0.1f);
  entity->Hide();
  const int alive = entity->GetParticleSystem()->GetParticlesAlive();
  const velaRect box = entity->GetParticleSystem()->GetBoundingBox();
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_EQ(alive, entity->GetParticleSystem()->GetParticlesAlive());
  EXPECT_EQ(box.y1, entity->GetParticleSystem()->GetBoundingBox().y1) << "frozen";
  // Particles rose 30 pixels per advance before freezing, so they are looked for around y = 270
  // rather than at the emitter.
  EXPECT_GT(LitAround(300, 270, 40), 0) << "drawn where they froze";

  entity->AffectedByOpacity(true);
  Frame(0.1f);
  EXPECT_EQ(0, LitAround(300, 270, 40)) << "with the opacity rule a hidden entity draws nothing";
  // With the Painter gone, the last check sees only the manager's drawing of the entity.
  painter->Destroy();
  entity->Show();
  // An opacity of 0.5 on a white particle gives a blue channel of about 255 x 0.5 = 127.5, which
  // is 0x80 within the tolerance of 1.
  entity->SetOpacity(0.5f);
  Frame(0.1f);
  // Particles born in one frame share their spot; where one covers the black alone it shows its alpha.
  uint32_t faintest = 0xFF;
  // Particles are looked for in the column x = 300 from y = 200 to 309. The smallest non-zero blue
  // is a lone particle over black, free of overlap.
  for (int y = 200; y < 310; ++y)
    if (const uint32_t blue = Pixel(300, y) & 0xFF) faintest = std::min(faintest, blue);
  EXPECT_NEAR(0x80, int(faintest), 1) << "faded by the screen opacity";
}

TEST_F(CParticleSystemEntityTest, TheEntityAngleTurnsTheEmissionForTheAdvanceOnly) {
  auto* parent = new CEntity();
  parent->SetXY(300, 300);
  parent->SetAngle(kHalfPi / 2);
  Manager().Add(parent);
  // Placed at (0, 0) under the parent, so it emits from the parent's (300, 300).
  CParticleSystemEntity* entity = Emitter(0, 0, parent);
  entity->SetAngle(kHalfPi / 2);
  entity->AffectedByEntityAngle(true);
  for (int i = 0; i < 4; ++i) Frame(0.1f);
  velaParticleSystem* system = entity->GetParticleSystem();
  // The turn is added only while advancing. Afterwards fDirection reads 0 again, so the stored
  // value does not build up frame after frame.
  EXPECT_EQ(0.0f, system->info.fDirection) << "the stored direction is put back";
  velaRect box = system->GetBoundingBox();
  EXPECT_GT(box.x2, 350.0f) << "a quarter turn sends them right";
  // Moving right means the box stays level with the emitter: y1 and y2 are both near 300.
  EXPECT_NEAR(300.0f, box.y1, 3.0f);
  EXPECT_NEAR(300.0f, box.y2, 3.0f);

  entity->AffectedByEntityAngle(false);
  // Stopping and firing again starts a fresh batch, so the old, rightward particles do not hide
  // the new direction.
  system->Stop(true);
  system->Fire();
  for (int i = 0; i < 3; ++i) Frame(0.1f);
  box = system->GetBoundingBox();
  // With the flag cleared the emitter keeps its direction of 0, straight up. After three frames
  // particles are above 250.
  EXPECT_LT(box.y1, 250.0f) << "without the flag they go up again";
  EXPECT_NEAR(300.0f, box.x2, 3.0f);
}

TEST_F(CParticleSystemEntityTest, EmitterSitsAtTheScreenPositionTimesTheScreenScale) {
  auto* parent = new CEntity();
  parent->SetScaleY(1.5f);
  Manager().Add(parent);
  CParticleSystemEntity* entity = Emitter(200, 100, parent);
  // The first frame fires and the second advances once, so the box sits close to the emitter. Its
  // centre is taken as the emitter position.
  Frame(0.1f);
  Frame(0.1f);
  const velaRect box = entity->GetParticleSystem()->GetBoundingBox();
  EXPECT_NEAR(300.0f, (box.x1 + box.x2) / 2, 3.0f) << "200 x 1.5";
  // 100 x 1.5 gives the screen y 150, and 150 x 1.5 = 225. The x is 200 x 1.5 = 300.
  EXPECT_NEAR(225.0f, (box.y1 + box.y2) / 2, 3.0f) << "150 x 1.5";
}

TEST_F(CParticleSystemEntityTest, ScriptsMakeThemThroughTheFactory) {
  std::ofstream(folder / "script.psi", std::ios::binary) << UpwardPsi(0.25f);
  // The four records are: the file's direction of 0.25, the 0.5 assigned through the table, nil
  // for a default-made entity that has no system, and 0.5 again after three frames, showing the
  // assignment survived updates.
  RunLua("local p = CreateParticleSystemEntity('" + folder / "script.psi" + "', 'no such sprite') "
         "p:SetXY(100, 100) p:AffectedByOpacity(true) p:AffectedByEntityAngle(false) "
         "record(p:GetParticleSystem().info.fDirection) "
         "p:GetParticleSystem().info.fDirection = 0.5 "
         "record(p:GetParticleSystem().info.fDirection) "
         "local plain = CParticleSystemEntity() record(plain:GetParticleSystem()) plain:SetGeneration(true) "
         "emitter = p");
  for (int i = 0; i < 3; ++i) Frame(0.1f);
  RunLua("record(emitter:GetParticleSystem().info.fDirection) emitter:GetParticleSystem():Stop(true) "
         "emitter:SetGeneration(false)");
  Frame(0.1f);
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors().front();
  EXPECT_EQ((std::vector<std::string>{"0.25", "0.5", "nil", "0.5"}), Recorded());
  // The factory still makes an emitter when the sprite name finds nothing, but nothing shows at
  // the spot above (100, 100).
  EXPECT_EQ(0, LitAround(100, 80, 30)) << "a missing sprite draws nothing";
  // The Lua state outlives the test: its own entity goes now, not in a later test's count.
  RunLua("emitter = nil collectgarbage('collect')");
}

}  // namespace
