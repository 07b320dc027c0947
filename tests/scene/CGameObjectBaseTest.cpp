// Game objects on the running engine: what they draw and advance, the particle effect they carry
// and its loose link to them, the animations they own, and the pixel overlap test on textures the
// tests draw themselves.
#include "scene/CGameObjectBase.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <cmath>
#include <fstream>
#include <set>

#include "../Tamberin/Core/TextureFiles.h"
#include "PsiWriter.h"
#include "SceneHarness.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CParticleSystemEntity.h"

namespace {

using OrrinFramework::CEntity;
using Tamberin::CAnimation;
using Tamberin::CGameObjectBase;
using Tamberin::IsIntersect;

// A quarter turn in radians: the float nearest pi/2, passed as the angle where a test turns an
// object.
constexpr float kHalfPi = 1.5707964f;

// Pixels from a rule on (x, y), as 0xAARRGGBB.
template <class Rule>
std::vector<uint32_t> Pixels(int width, int height, Rule rule) {
  // Row-major, top row first, so pixel (x, y) lands at index y * width + x; for a 20-wide image,
  // (3, 1) is entry 23.
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(rule(x, y));
  return pixels;
}

// Tests draw their own images into the harness folder, build objects on them and run headless
// frames so they can read back pixels and texture lock counts.
class CGameObjectBaseTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    // A fixed seed makes random draws, such as the effect's spots in the follower test, the same
    // on every run.
    vela->Random_SetSeed(2207);
  }

  template <class Rule>
  void Image(const std::string& name, int width, int height, Rule rule) {
    // The file goes into the harness folder under its bare name, and later lookups by that name
    // (CreateAnimationByTextureName, GetTexture) find it there.
    testsupport::WriteImage(folder / name, width, height, Pixels(width, height, rule));
  }
  // A joined object showing the whole image, hot spot in the middle.
  CGameObjectBase* Object(const std::string& image, float x, float y, float angle = 0, float sx = 1, float sy = 1) {
    return Join(new CGameObjectBase(image, Tamberin::CreateAnimationByTextureName(image), x, y, 0, angle, sx, sy));
  }
  CGameObjectBase* Join(CGameObjectBase* object) {
    // One frame joins the new object to the scene, so the test's pixel reads see it drawn.
    Frame();
    return object;
  }
  // An emitter of white squares that never stops.
  std::string Psi() {
    const std::string path = folder / "spark.psi";
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << testsupport::StillSparkPsi();
    return path;
  }
  // Drops alpha, so checks compare colour only.
  uint32_t Rgb(int x, int y) { return Pixel(x, y) & 0xFFFFFF; }
};

// With hot spots in the middle, a at 300 covers x 290..309 and is opaque on 290..299; b at 310 is
// opaque on 300..309, so they touch only clear pixels, while b at 309 is opaque on 299..308 and
// shares column 299.
TEST_F(CGameObjectBaseTest, SideTestsAndPixelsDecideTheOverlap) {
  // Opaque on the left half only.
  Image("half.png", 20, 20, [](int x, int) { return x < 10 ? 0xFFFFFFFFu : 0u; });
  // Alpha 0x64, which is 100: a pixel counts only when its alpha is above the threshold, so 99
  // passes and 100 fails.
  Image("faint.png", 20, 20, [](int, int) { return 0x64FFFFFFu; });
  CGameObjectBase* a = Object("half.png", 300, 300);
  CGameObjectBase* b = Object("half.png", 310, 300);
  EXPECT_FALSE(IsIntersect(a, b, 0)) << "b's opaque half lies on a's clear half";
  b->SetX(309);
  EXPECT_TRUE(IsIntersect(a, b, 0));
  EXPECT_TRUE(IsIntersect(b, a, 0));
  b->SetX(300);
  EXPECT_TRUE(IsIntersect(a, b, 254)) << "identical objects at one place";

  CGameObjectBase* faint = Object("faint.png", 300, 300);
  EXPECT_TRUE(IsIntersect(a, faint, 0));
  EXPECT_TRUE(IsIntersect(a, faint, 99));
  EXPECT_FALSE(IsIntersect(a, faint, 100));
  EXPECT_FALSE(IsIntersect(faint, a, 127));

  // The rejections below must come from the bounds alone: at x 321, b spans 311..330 against a's
  // 290..309, and at y 279 it spans 269..288 against 290..309.
  const int locks = vela->Texture_LockCount();
  b->SetX(321);
  EXPECT_FALSE(IsIntersect(a, b, 0));
  b->SetXY(300, 279);
  EXPECT_FALSE(IsIntersect(b, a, 0));
  EXPECT_EQ(locks, vela->Texture_LockCount()) << "apart by more than their size: no pixel read";

  b->SetXY(300, 300);
  // A zero scale on either axis leaves no area, so even at the same place nothing overlaps,
  // whichever object is tested first.
  for (auto [sx, sy] : {std::pair{0.0f, 1.0f}, {1.0f, 0.0f}}) {
    b->SetScaleX(sx);
    b->SetScaleY(sy);
    EXPECT_FALSE(IsIntersect(a, b, 0)) << sx << " " << sy;
    EXPECT_FALSE(IsIntersect(b, a, 0)) << sx << " " << sy;
  }
  // A null second object gives false.
  EXPECT_FALSE(IsIntersect(a, nullptr, 0));
}

TEST_F(CGameObjectBaseTest, RotationAndScaleMapAsDrawn) {
  Image("bar.png", 40, 4, [](int, int) { return 0xFFFFFFFFu; });
  // Only the right half of this bar is opaque; a quarter turn puts that half below its middle.
  Image("halfbar.png", 40, 4, [](int x, int) { return x >= 20 ? 0xFFFF0000u : 0u; });
  Image("dot.png", 4, 4, [](int, int) { return 0xFF00FF00u; });
  CGameObjectBase* a = Object("bar.png", 500, 300);
  // The bar at 500 spans x 480..519; turned at 524, its 4 rows span x 522..525, leaving columns
  // 520 and 521 empty.
  CGameObjectBase* b = Object("bar.png", 524, 300, kHalfPi);
  EXPECT_FALSE(IsIntersect(a, b, 0)) << "a gap of two pixels";
  b->SetScaleY(6);  // its 4 rows, turned, now span 24 pixels across
  EXPECT_TRUE(IsIntersect(a, b, 0));
  EXPECT_TRUE(IsIntersect(b, a, 0));

  CGameObjectBase* turned = Object("halfbar.png", 700, 300, kHalfPi);
  CGameObjectBase* dot = Object("dot.png", 700, 310);
  EXPECT_TRUE(IsIntersect(turned, dot, 0));
  EXPECT_EQ(0xFF0000u, Rgb(700, 316)) << "drawn where the test finds it";
  EXPECT_EQ(0u, Rgb(700, 284));
  // The dot now covers y 288..291, which is in the turned bar's clear upper half (280..299), so
  // there is no overlap.
  dot->SetY(290);
  EXPECT_FALSE(IsIntersect(turned, dot, 0));
}

TEST_F(CGameObjectBaseTest, TwoFramesOfOneAtlasAreReadAtOnce) {
  // Frame 0 is opaque in its first four columns, frame 1 in its last four.
  Image("atlas.png", 64, 32, [](int x, int) { return x < 4 || x >= 60 ? 0xFFFFFFFFu : 0u; });
  Tamberin::CResourceManager& resources = Tamberin::CResourceManager::GetInstance();
  auto frame = [&](float left) {
    // A single frame, 32 pixels square, cut from the atlas at column left, with its hot spot at
    // the centre.
    auto* animation = new CAnimation(resources.GetTexture("atlas.png", false), 1, 0, left, 0, 32, 32);
    animation->SetHotSpot(16, 16);
    return animation;
  };
  CGameObjectBase* a = Join(new CGameObjectBase("a", frame(0), 500, 300, 0, 0, 1, 1));
  CGameObjectBase* b = Join(new CGameObjectBase("b", frame(32), 500, 300, 0, 0, 1, 1));
  // At x 500, a is opaque on 484..487 and b, whose atlas columns 60..63 are its own columns
  // 28..31, on 512..515; moving b to 472 puts its opaque columns on 484..487.
  EXPECT_FALSE(IsIntersect(a, b, 0));
  b->SetX(472);
  EXPECT_TRUE(IsIntersect(a, b, 0));
  EXPECT_TRUE(IsIntersect(b, a, 0));
}

TEST_F(CGameObjectBaseTest, AFailedLockGivesFalseAndLeavesNothingLocked) {
  Image("small.png", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
  CGameObjectBase* small = Object("small.png", 300, 300);
  // A render target's texture cannot be locked.
  const velaTarget target = vela->Target_New(64, 64, false);
  auto* onTarget = new CAnimation(Tamberin::CResourceManager::TexturePointer(), 1, 0, 0, 0, 64, 64);
  onTarget->ChangeTexture(vela->Target_Texture(target));
  onTarget->SetHotSpot(32, 32);
  CGameObjectBase* big = Join(new CGameObjectBase("big", onTarget, 300, 300, 0, 0, 1, 1));
  const int locks = vela->Texture_LockCount();
  // The overlap test locks the small texture first, then fails to lock the target's, and returns
  // false.
  EXPECT_FALSE(IsIntersect(small, big, 0));
  EXPECT_EQ(locks + 2, vela->Texture_LockCount()) << "the small one first, then the refused one";
  const velaTexture texture = small->GetAnimation()->GetTexture();
  // A second lock succeeding shows that the small texture's lock was released on the failing path;
  // the unlock after it balances this lock.
  EXPECT_NE(nullptr, vela->Texture_LockPixels(texture, false, 0, 0, 0, 0)) << "the first lock was undone";
  vela->Texture_UnlockPixels(texture);
  // The object is destroyed and a frame run so it leaves the scene before the target whose texture
  // it draws is deleted.
  big->Destroy();
  Frame();
  vela->Target_Delete(target);
}

TEST_F(CGameObjectBaseTest, DrawsItsAnimationOnlyWhileSeen) {
  Image("red.png", 20, 20, [](int, int) { return 0xFFFF0000u; });
  CGameObjectBase* shown = Object("red.png", 100, 100);
  auto* clear = Tamberin::CreateAnimationByTextureName("red.png");
  clear->SetVertexColor(0x00FFFFFF);
  CGameObjectBase* hidden = Join(new CGameObjectBase("clear", clear, 200, 100, 0, 0, 1, 1));
  CGameObjectBase* none = Join(new CGameObjectBase("none", nullptr, 300, 100, 0, 0, 1, 1));
  EXPECT_EQ(1.0f, shown->GetOpacity());
  // The vertex colour's zero alpha sets the object's starting opacity to 0.
  EXPECT_EQ(0.0f, hidden->GetOpacity()) << "a clear colour starts it clear";
  EXPECT_EQ(0xFF0000u, Rgb(100, 100));
  EXPECT_EQ(0u, Rgb(200, 100));
  EXPECT_EQ(0u, Rgb(300, 100));
  // An object with no animation has nothing to test, even against itself.
  EXPECT_FALSE(IsIntersect(none, none, 0));

  // The clip spans x 90..94, so column 92 is drawn and column 100 is not.
  shown->SetClippingRect(90, 90, 5, 30);
  shown->SetOpacity(0.5f);
  Frame();
  // 0xFF times 0.5 is 127.5, which truncates to 127, or 0x7F.
  EXPECT_EQ(0x7F0000u, Rgb(92, 100)) << "half the alpha, truncated";
  EXPECT_EQ(0u, Rgb(100, 100)) << "outside the clip";
  // Opacity is applied to the animation's colour only for the draw; afterwards its alpha is full
  // again.
  EXPECT_EQ(0xFF000000u, shown->GetAnimation()->GetColor(0) & 0xFF000000u) << "the colour is put back";
}

TEST_F(CGameObjectBaseTest, AnimationRunsOnlyWhileVisible) {
  Image("strip.png", 32, 8, [](int x, int) { return 0xFF000000u | uint32_t(x * 8) << 16; });
  Tamberin::CResourceManager& resources = Tamberin::CResourceManager::GetInstance();
  // Four 8-pixel frames across the strip at 10 frames a second, so each 0.1 s step is one frame's
  // time.
  auto* animation = new CAnimation(resources.GetTexture("strip.png", false), 4, 10, 0, 0, 8, 8);
  CGameObjectBase* object = Join(new CGameObjectBase("strip", animation, 100, 100, 0, 0, 1, 1));
  EXPECT_TRUE(animation->IsPlaying()) << "a positive frame rate starts it";
  Frame(0.1f);
  Frame(0.1f);
  const int frame = animation->GetFrame();
  EXPECT_NE(0, frame);
  auto* parent = new CEntity();
  Manager().Add(parent);
  object->AttachTo(parent);
  // Hiding the parent hides the attached object through its ancestor.
  parent->Hide();
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_EQ(frame, animation->GetFrame()) << "frozen while an ancestor hides it";
  parent->Show();
  Frame(0.1f);
  EXPECT_NE(frame, animation->GetFrame());
}

TEST_F(CGameObjectBaseTest, AScriptsFrameCountsAndRatesAtTheirLimits) {
  // Frame counts below 1 count as 1; any rate costs one computed advance. Rates of 2^k frames a
  // second and binary frame times keep the step counts exact.
  const struct {
    const char* frames;
    const char* fps;
    int mode;
    float dt;
    const char* rewound;  // frame count and frame after Rewind(true)
    int frame;            // after the update
  } cases[] = {
      {"-2147483648", "10", 7, 0.25f, "1 0", 0},
      {"0", "10", 5, 0.25f, "1 0", 0},
      {"-1", "1e9", 6, 0.25f, "1 0", 0},
      {"10", "2^30", 4, 0x1p-6f, "10 9", 16777216 % 10},  // about 10^9 frames a second
      {"6", "2^60", 4, 1.0f, "6 5", 4},
      {"5", "2^60", 6, 1.0f, "5 4", 0},
      {"2147483647", "2^60", 4, 1.0f, "2147483647 2147483646", 1 << 29},
  };
  // Each case builds a fresh object and animation, so no state carries over from the previous
  // case.
  for (const auto& c : cases) {
    auto* animation = new CAnimation(Tamberin::CResourceManager::TexturePointer(), 3, 10, 0, 0, 1, 1);
    CGameObjectBase* object = Join(new CGameObjectBase("object", animation, 100, 100, 0, 0, 1, 1));
    // Publishes the object to Lua as the global object, which the script below drives through
    // GetAnimation().
    luabind::globals(Tamberin::CScriptManager::Instance()->GetState())["object"] = object;
    RunLua(std::string("local a = object:GetAnimation()\n") + "a:SetFrames(" + c.frames + ") a:SetSpeed(" + c.fps +
           ")\na:Rewind(true) record(a:GetFrames(), a:GetFrame())\na:SetMode(" + std::to_string(c.mode) +
           ") a:Play()");
    // A zero-length frame starts the animation clock, so only the step that follows advances it;
    // for the 2^30 case that is 2^30 * 2^-6 = 2^24 frames.
    Frame(0);  // the clock starts
    Frame(c.dt);
    EXPECT_EQ(std::vector<std::string>{c.rewound}, Recorded()) << c.frames << " frames at " << c.fps;
    EXPECT_EQ(c.frame, animation->GetFrame()) << c.frames << " frames at " << c.fps;
    EXPECT_TRUE(LuaErrors().empty());
    // The Lua global is cleared before the object is destroyed, so the script state keeps no
    // reference to it.
    luabind::globals(Tamberin::CScriptManager::Instance()->GetState())["object"] = luabind::nil;
    object->Destroy();
    // The manager deletes the destroyed object during this frame.
    Frame(0);
    RunLua("calls = {}");
  }
}

TEST_F(CGameObjectBaseTest, EffectsSitOnTheParentAndFollowWhenAsked) {
  Image("box.png", 40, 20, [](int, int) { return 0xFFFFFFFFu; });
  const std::string psi = Psi();
  auto* parent = new CEntity();
  parent->SetXY(100, 50);
  Manager().Add(parent);
  CGameObjectBase* still = Object("box.png", 200, 100);
  still->AttachTo(parent);
  still->SetZ(3);
  // false: the effect does not follow the object; it is placed under the object's parent at the
  // parent's origin.
  still->AddParticleSystem(psi, "", false);
  OrrinFramework::CParticleSystemEntity* effect = still->GetParticleSystem();
  ASSERT_NE(nullptr, effect);
  EXPECT_EQ(parent, effect->GetParent());
  EXPECT_EQ(0.001f, effect->GetZ());
  Frame();
  Frame();
  EXPECT_EQ(100.0f, effect->GetScrX()) << "at the parent's origin";
  EXPECT_EQ(50.0f, effect->GetScrY());

  CGameObjectBase* follower = Object("box.png", 500, 300);
  follower->SetZ(2);
  // true: each frame the effect moves to a random point inside the object's 40 by 20 box, that is
  // x 480..520 and y 290..310 around the hot spot.
  follower->AddParticleSystem(psi, "", true);
  effect = follower->GetParticleSystem();
  std::set<std::pair<float, float>> spots;
  for (int i = 0; i < 20; ++i) {
    Frame();
    EXPECT_EQ(2.1f, effect->GetZ());
    EXPECT_GE(effect->GetX(), 480.0f);
    EXPECT_LE(effect->GetX(), 520.0f);
    EXPECT_GE(effect->GetY(), 290.0f);
    EXPECT_LE(effect->GetY(), 310.0f);
    spots.insert({effect->GetX(), effect->GetY()});
  }
  // Twenty frames giving more than ten distinct spots shows the point is drawn again each frame,
  // not once.
  EXPECT_GT(spots.size(), 10u) << "a new random point each frame";

  // A second effect leaves the first in the scene on its own.
  follower->AddParticleSystem(psi, "", false);
  OrrinFramework::CParticleSystemEntity* second = follower->GetParticleSystem();
  EXPECT_NE(effect, second);
  // The second call finds no effect and changes nothing; the first destroys the current effect and
  // kills its particles.
  follower->ResetParticleSystem();
  follower->ResetParticleSystem();
  EXPECT_FALSE(follower->HasParticleSystem());
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_EQ(0, second->GetParticleSystem()->GetParticlesAlive());
  // The earlier effect was let go when the second was added and stays in the scene on its own.
  EXPECT_FALSE(effect->IsDestroyed());
  Frame();
}

TEST_F(CGameObjectBaseTest, AnEffectDeletedWithTheParentIsLetGo) {
  Image("box.png", 40, 20, [](int, int) { return 0xFFFFFFFFu; });
  auto* parent = new CEntity();
  Manager().Add(parent);
  CGameObjectBase* object = Object("box.png", 200, 100);
  object->AttachTo(parent);
  object->AddParticleSystem(Psi(), "", true);
  Frame();
  object->Detach();
  // The effect, left under the parent, goes when the parent is deleted, and the object drops its
  // link to it rather than keep a dangling one.
  parent->Destroy();
  Frame();
  EXPECT_FALSE(object->HasParticleSystem());
  EXPECT_EQ(nullptr, object->GetParticleSystem());
  Frame();  // the following update finds nothing to move
  object->Destroy();
  Frame();
}

TEST_F(CGameObjectBaseTest, EveryAnimationHasOneOwner) {
  Image("red.png", 20, 20, [](int, int) { return 0xFFFF0000u; });
  CAnimation* animation = Tamberin::CreateAnimationByTextureName("red.png");
  animation->SetFrame(0);
  CGameObjectBase* first = Join(new CGameObjectBase("first", animation, 100, 100, 0, 0, 1, 1));
  // The animation already belongs to first, so second takes a copy that shares the texture.
  CGameObjectBase* second = Join(new CGameObjectBase("second", animation, 200, 100, 0, 0, 1, 1));
  EXPECT_EQ(animation, first->GetAnimation());
  EXPECT_NE(animation, second->GetAnimation()) << "already owned: the second object has a copy";
  EXPECT_EQ(animation->GetTexture(), second->GetAnimation()->GetTexture());

  first->GetAnimation()->SetHotSpot(1, 2);
  // Setting another object's animation gives a copy again, carrying the hot spot (1, 2).
  second->SetAnimation(first->GetAnimation());
  float x = 0, y = 0;
  second->GetAnimation()->GetHotSpot(&x, &y);
  EXPECT_EQ((std::pair{1.0f, 2.0f}), (std::pair{x, y}));
  EXPECT_NE(first->GetAnimation(), second->GetAnimation());
  // Setting an object's own animation keeps it as it is.
  second->SetAnimation(second->GetAnimation());
  first->Destroy();
  Frame();
  // The copy shares the texture but not the lifetime, so second still draws red after first is
  // deleted.
  EXPECT_EQ(0xFF0000u, Rgb(200, 100)) << "the copy outlives the original's owner";
}

}  // namespace
