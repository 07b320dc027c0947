// The particle system on the real engine: seeded emission, the pool limit, trails, drawing with
// the recording device, loading .psi files and fuzzed records.
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ByteMutator.h"
#include "DrawingFixture.h"
#include "PsiWriter.h"
#include "engine/Drawing/velaParticleSystem.h"
#include "engine/Drawing/velaSprite.h"

namespace {

// One frame at 60 frames per second.
constexpr float kFrame = 1.0f / 60.0f;

class velaParticleSystemTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    // A fixed seed so every test's random draws repeat.
    vela->Random_SetSeed(20240611);
  }

  // A still emitter: particles keep their place, full size, opaque white, living `life` seconds.
  static velaParticleSystemInfo StillInfo(int emission, float lifetime, float life) {
    velaParticleSystemInfo info;
    info.nEmission = emission;
    info.fLifetime = lifetime;
    info.fLifeMin = info.fLifeMax = life;
    info.fSizeStart = info.fSizeEnd = 1.0f;
    info.colorStart = info.colorEnd = velaColorF(1, 1, 1, 1);
    return info;
  }

  std::vector<velaQuadVertex> DrawnVertices(velaParticleSystem& system, float opacity) {
    // Returns only the vertices the system's draw produced.
    return Drawn([&] { system.DrawWithOpacity(opacity); });
  }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(TempPath(name), std::ios::binary) << bytes;
  }
};

TEST_F(velaParticleSystemTest, EmissionCarriesFractionsFromFrameToFrame) {
  // A lifetime of -1 makes the emitter run until stopped.
  velaParticleSystem system(StillInfo(30, -1.0f, 10.0f));
  system.Fire();
  EXPECT_EQ(-1.0f, system.GetAge()) << "an endless emitter";
  std::string counts;
  for (int frame = 1; frame <= 12; ++frame) {
    system.Advance(kFrame);
    counts += std::to_string(system.GetParticlesAlive()) + " ";
  }
  // 30 per second x 1/60 is half a particle per frame; the half carries over, so frame 1 makes
  // none and frame 2 one, and none die within 10 seconds.
  EXPECT_EQ("0 1 1 2 2 3 3 4 4 5 5 6 ", counts) << "30 per second at 60 frames: one every other frame";
}

TEST_F(velaParticleSystemTest, LifetimeEndsEmissionWhileParticlesLiveOn) {
  // 60 per second x 0.25 s is 15 per frame; frames 1 to 7 emit and frame 8 reaches 2 seconds, so 7
  // x 15 = 105.
  velaParticleSystem system(StillInfo(60, 2.0f, 5.0f));
  system.Fire();
  EXPECT_EQ(0.0f, system.GetAge());
  std::vector<int> alive;
  for (int frame = 0; frame < 12; ++frame) {
    system.Advance(0.25f);
    alive.push_back(system.GetParticlesAlive());
  }
  EXPECT_EQ((std::vector<int>{15, 30, 45, 60, 75, 90, 105, 105, 105, 105, 105, 105}), alive)
      << "the frame that reaches 2 seconds emits nothing";
  // Age -2 marks an emitter that has stopped.
  EXPECT_EQ(-2.0f, system.GetAge());
}

TEST_F(velaParticleSystemTest, PoolHoldsAtMost500) {
  // 600 per second for 1 s would make 600, but the pool holds 500.
  velaParticleSystem system(StillInfo(600, -1.0f, 1.0f));
  system.Fire();
  system.Advance(1.0f);
  EXPECT_EQ(500, system.GetParticlesAlive());
  system.Advance(0.5f);
  EXPECT_EQ(500, system.GetParticlesAlive()) << "none made while the pool is full";
  // 0.6 s x 600 = 360, and every particle older than 1 s has died by then.
  system.Advance(0.6f);
  EXPECT_EQ(360, system.GetParticlesAlive()) << "all died; this frame's 360 took their places";

  system.Stop(false);
  system.Advance(0.1f);
  EXPECT_EQ(360, system.GetParticlesAlive()) << "stopping lets the particles live on";
  // Stopping with true removes the living particles at once.
  system.Stop(true);
  EXPECT_EQ(0, system.GetParticlesAlive());
}

TEST_F(velaParticleSystemTest, MovingEmitterLeavesATrailButStartAtDoesNot) {
  // Particles live shorter than a frame, so the box shows only the last frame's new ones.
  velaParticleSystem trail(StillInfo(600, -1.0f, 0.05f));
  trail.TrackBoundingBox(true);
  trail.StartAt(0, 0);
  trail.Advance(0.1f);
  // Moving the emitter spreads this frame's births along the path from 0 to 100, so the box spans
  // nearly all of it.
  trail.SetEmitterPos(100, 0);
  trail.Advance(0.1f);
  ASSERT_EQ(60, trail.GetParticlesAlive());
  velaRect box = trail.GetBoundingBox();
  EXPECT_LT(box.x1, 10.0f);
  EXPECT_GT(box.x2, 90.0f);

  velaParticleSystem jump(StillInfo(600, -1.0f, 0.05f));
  jump.TrackBoundingBox(true);
  jump.StartAt(0, 0);
  jump.Advance(0.1f);
  // StartAt jumps without a path, so births gather within the 2-pixel scatter round (100, 0).
  jump.StartAt(100, 0);
  jump.Advance(0.1f);
  box = jump.GetBoundingBox();
  EXPECT_GE(box.x1, 98.0f);
  EXPECT_LE(box.x2, 102.0f);
  EXPECT_GE(box.y1, -2.0f);
  EXPECT_LE(box.y2, 2.0f);

  // The box reported is scaled by the draw scale.
  jump.SetDrawScale(2.0f);
  const velaRect scaled = jump.GetBoundingBox();
  EXPECT_EQ(box.x1 * 2.0f, scaled.x1);
  EXPECT_EQ(box.y2 * 2.0f, scaled.y2);
}

TEST_F(velaParticleSystemTest, RandomValuesAreDrawnInTheDocumentedOrder) {
  // A 4 by 4 sprite with its hot spot at the centre, so a quad's centre is its particle's
  // position.
  auto sprite = std::make_shared<velaSprite>(0, 0, 0, 4, 4);
  sprite->SetHotSpot(2, 2);
  // 10 per second x 0.1 s gives exactly one particle.
  velaParticleSystemInfo info = StillInfo(10, -1.0f, 0.0f);
  info.fLifeMin = 2.0f;
  info.fLifeMax = 4.0f;
  info.fDirection = 0.5f;
  info.fSpread = 1.0f;
  info.fSpeedMin = 10.0f;
  info.fSpeedMax = 20.0f;
  info.fGravityMin = 5.0f;
  info.fGravityMax = 7.0f;
  info.fSizeStart = 1.0f;
  info.fSizeEnd = 3.0f;
  info.fSizeVar = 0.5f;
  info.fSpinEnd = 2.0f;
  info.fSpinVar = 1.0f;
  info.colorStart = velaColorF(1.0f, 0.2f, 0.0f, 1.0f);
  info.colorEnd = velaColorF(0.0f, 0.8f, 1.0f, 0.5f);
  info.fColorVar = 1.0f;
  info.fAlphaVar = 0.5f;
  info.sprite = sprite;
  velaParticleSystem system(info);

  vela->Random_SetSeed(99);
  system.StartAt(100, 50);
  system.Advance(0.1f);
  ASSERT_EQ(1, system.GetParticlesAlive());
  const std::vector<velaQuadVertex> born = DrawnVertices(system, 1.0f);
  // Stopped so the next advance moves the one particle without adding more.
  system.Stop(false);
  system.Advance(0.25f);
  const std::vector<velaQuadVertex> moved = DrawnVertices(system, 1.0f);

  // The same draws again, in the order the emitter makes them.
  vela->Random_SetSeed(99);
  auto random = [&](float min, float max) { return vela->Random_NextFloat(min, max); };
  // The draws must come in the emitter's order for the seed to reproduce them: life, path
  // fraction, x and y scatter, direction, speed, gravity, radial, tangential, size, spin, then
  // red, green, blue and alpha.
  const float terminal = random(2, 4);
  random(0, 1);  // where on the path from the previous position: nowhere else to go here
  const float x = 100 + random(-2, 2), y = 50 + random(-2, 2);
  // Direction 0.5 less a quarter turn, plus a draw over the 1.0 spread less half of it, so the
  // spread is centred on the direction.
  const float angle = random(0, 1) + 0.5f - 1.57079632679f - 0.5f;
  const float speed = random(10, 20);
  const float gravity = random(5, 7);
  random(0, 0);  // radial
  random(0, 0);  // tangential
  // Size ranges from start 1 to 1 + (3 - 1) x 0.5 = 2; spin from 0 to 0 + (2 - 0) x 1 = 2.
  const float size = random(1, 2), spin = random(0, 2);
  velaColorF color;
  // Each channel is drawn from start to start + (end - start) x variation: red 1 to 0, green 0.2
  // to 0.8, blue 0 to 1, and alpha with 0.5 variation 1 to 0.75.
  color.r = random(1, 0);
  color.g = random(0.2f, 0.8f);
  color.b = random(0, 1);
  color.a = random(1, 0.75f);

  ASSERT_EQ(4u, born.size());
  EXPECT_NEAR(x, (born[0].x + born[2].x) / 2, 1e-4f);
  EXPECT_NEAR(y, (born[0].y + born[2].y) / 2, 1e-4f);
  EXPECT_NEAR(4 * size, born[1].x - born[0].x, 1e-4f);
  EXPECT_EQ(color.GetHWColor(), born[0].col);

  const float dt = 0.25f;
  // Gravity is added to the vertical speed over the step before the position moves by it.
  const float vx = std::cos(angle) * speed, vy = std::sin(angle) * speed + dt * gravity;
  // Size heads for its end value at (end - size) / life per second, and spin likewise; the quad's
  // angle after one step is the updated spin times the step.
  const float movedSize = size + dt * ((3 - size) / terminal);
  const float rotation = (spin + dt * ((2 - spin) / terminal)) * dt;
  ASSERT_EQ(4u, moved.size());
  EXPECT_NEAR(x + dt * vx, (moved[0].x + moved[2].x) / 2, 1e-3f);
  EXPECT_NEAR(y + dt * vy, (moved[0].y + moved[2].y) / 2, 1e-3f);
  EXPECT_NEAR(4 * movedSize, std::hypot(moved[1].x - moved[0].x, moved[1].y - moved[0].y), 1e-3f);
  EXPECT_NEAR(rotation, std::atan2(moved[1].y - moved[0].y, moved[1].x - moved[0].x), 1e-4f);
  // The colour moves towards the end colour at the same per-second rate, applied for one step.
  const velaColorF perSecond((0 - color.r) / terminal, (0.8f - color.g) / terminal, (1 - color.b) / terminal,
                             (0.5f - color.a) / terminal);
  velaColorF movedColor = color;
  movedColor += perSecond * dt;
  EXPECT_EQ(movedColor.GetHWColor(), moved[0].col);
}

TEST_F(velaParticleSystemTest, SameSeedSameParticles) {
  velaParticleSystemInfo info = StillInfo(50, -1.0f, 3.0f);
  info.fSpread = 6.0f;
  info.fSpeedMin = 10.0f;
  info.fSpeedMax = 80.0f;
  info.fGravityMin = -20.0f;
  info.fGravityMax = 40.0f;
  info.fRadialMin = -5.0f;
  info.fRadialMax = 5.0f;
  info.fTangentialMax = 9.0f;
  info.fSizeVar = 0.5f;
  info.fSizeEnd = 3.0f;
  info.colorEnd = velaColorF(0, 0.5f, 1, 0);
  info.fColorVar = 0.5f;
  info.fAlphaVar = 0.25f;
  auto sprite = std::make_shared<velaSprite>(0, 0, 0, 4, 4);
  info.sprite = sprite;

  // Each run reseeds and builds a fresh system, so two runs with a moving emitter must give
  // byte-identical vertices.
  auto run = [&] {
    vela->Random_SetSeed(77);
    velaParticleSystem system(info);
    system.StartAt(200, 100);
    for (int frame = 0; frame < 30; ++frame) {
      system.SetEmitterPos(200 + frame * 3.0f, 100);
      system.Advance(kFrame);
    }
    return DrawnVertices(system, 1.0f);
  };
  const std::vector<velaQuadVertex> first = run();
  const std::vector<velaQuadVertex> second = run();
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(velaQuadVertex)));
}

TEST_F(velaParticleSystemTest, DrawingColoursPlacesAndRestoresTheSprite) {
  auto sprite = std::make_shared<velaSprite>(0, 0, 0, 4, 4);
  sprite->SetHotSpot(2, 2);
  sprite->SetVertexColor(0xFF102030);
  velaParticleSystemInfo info = StillInfo(10, -1.0f, 10.0f);
  info.colorStart = info.colorEnd = velaColorF(1.0f, 0.5f, 0.25f, 1.0f);
  info.sprite = sprite;
  velaParticleSystem system(info);
  system.StartAt(50, 60);
  system.Advance(0.1f);
  ASSERT_EQ(1, system.GetParticlesAlive());
  system.SetDrawOffset(10, 20);
  system.SetDrawScale(2.0f);

  std::vector<velaQuadVertex> quad = DrawnVertices(system, 1.0f);
  ASSERT_EQ(4u, quad.size());
  // 1.0, 0.5, 0.25 and 1.0 pack to 0xFF, 127.5 to 0x7F and 63.75 to 0x3F.
  EXPECT_EQ(0xFFFF7F3Fu, quad[0].col);
  EXPECT_EQ(0xFFFF7F3Fu, quad[2].col);
  // Drawn at offset + scale x position, twice the sprite's size.
  const float cx = (quad[0].x + quad[2].x) / 2, cy = (quad[0].y + quad[2].y) / 2;
  // The slack of 4 is the 2-pixel birth scatter times the draw scale of 2.
  EXPECT_NEAR(10 + 2 * 50.0f, cx, 4.0f + 1e-3f);
  EXPECT_NEAR(20 + 2 * 60.0f, cy, 4.0f + 1e-3f);
  // 4 x scale 2 = 8.
  EXPECT_FLOAT_EQ(8.0f, quad[2].x - quad[0].x);
  EXPECT_EQ(0xFF102030u, sprite->GetColor(0)) << "the sprite's colour is put back";

  quad = DrawnVertices(system, 0.5f);
  // Opacity 0.5 halves alpha: 255 x 0.5 = 127.5 becomes 0x7F.
  EXPECT_EQ(0x7FFF7F3Fu, quad[0].col);

  // A start red below 0 keeps the sprite's colour and fades only its alpha.
  system.info.colorStart.r = -1.0f;
  quad = DrawnVertices(system, 1.0f);
  EXPECT_EQ(0xFF102030u, quad[0].col);
  quad = DrawnVertices(system, 0.5f);
  // The sprite's colour is kept with its alpha halved, and afterwards the sprite's corners are as
  // before.
  EXPECT_EQ(0x7F102030u, quad[1].col);
  EXPECT_EQ(0xFF102030u, sprite->GetColor(3));

  system.info.sprite = nullptr;
  EXPECT_TRUE(DrawnVertices(system, 1.0f).empty()) << "no sprite, nothing drawn";
}

TEST_F(velaParticleSystemTest, LoadsPsiFilesAndToleratesBadOnes) {
  auto sprite = std::make_shared<velaSprite>(0, 0, 0, 1, 1);
  WriteFile("sample.psi", testsupport::SamplePsi());
  // The sprite passed in replaces whatever the file stored.
  velaParticleSystem loaded(TempPath("sample.psi").c_str(), sprite);
  EXPECT_EQ(sprite, loaded.info.sprite);
  EXPECT_EQ(30, loaded.info.nEmission);
  EXPECT_EQ(0.625f, loaded.info.fAlphaVar);
  EXPECT_EQ(-2.0f, loaded.GetAge()) << "loaded stopped";

  // A copy keeps the loaded record.
  velaParticleSystem copy(loaded);
  EXPECT_EQ(1.25f, copy.info.fDirection);

  // 100 of 128 bytes: the record decodes to zeros, so nothing is ever emitted, but the sprite is
  // still set.
  WriteFile("short.psi", testsupport::SamplePsi().substr(0, 100));
  velaParticleSystem shortFile(TempPath("short.psi").c_str(), sprite);
  EXPECT_EQ(0, shortFile.info.nEmission);
  EXPECT_EQ(sprite, shortFile.info.sprite);
  shortFile.Fire();
  shortFile.Advance(1.0f);
  EXPECT_EQ(0, shortFile.GetParticlesAlive());

  velaParticleSystem missing(TempPath("missing.psi").c_str(), sprite);
  missing.Fire();
  missing.Advance(1.0f);
  EXPECT_EQ(0, missing.GetParticlesAlive());

  EXPECT_TRUE(Logged("short.psi has 100 bytes instead of 128"));
  EXPECT_TRUE(Logged("Can't load resource"));
}

TEST_F(velaParticleSystemTest, SurvivesFuzzedRecords) {
  auto sprite = std::make_shared<velaSprite>(0, 0, 0, 2, 2);
  const std::string seed = testsupport::SamplePsi();
  testsupport::ByteMutator mutator(0xF00D);
  // 2000 mutated records, each run four frames with a moving emitter and drawn, checking only that
  // the pool limit holds and nothing crashes.
  for (int i = 0; i < 2000; ++i) {
    const std::string input = mutator.Mutate(seed);
    const auto bytes = testsupport::ExactCopy(input);
    velaParticleSystemInfo info;
    info.Decode(bytes.get(), input.size());
    info.sprite = sprite;
    velaParticleSystem system(info);
    system.TrackBoundingBox(true);
    system.StartAt(10, 10);
    for (int frame = 0; frame < 4; ++frame) {
      system.SetEmitterPos(10.0f + frame, 10.0f);
      system.Advance(0.05f);
    }
    ASSERT_LE(system.GetParticlesAlive(), velaParticleSystem::kMaxParticles);
    ASSERT_TRUE(vela->Gfx_BeginScene(0));
    system.Draw();
    vela->Gfx_FinishScene();
    graphics->ClearRecord();
  }
}

}  // namespace
