// Extended and self-registering effectors, animation entities and the sprite hit tests on the
// running engine, from C++ and from scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../Tamberin/Core/TextureFiles.h"
#include "SceneHarness.h"
#include "engine/Drawing/velaAnimation.h"
#include "scene/CAnimExEntity.h"
#include "scene/CAutoRegisterAnimationEffector.h"
#include "scene/CSpriteEntity.h"
#include "scene/CSpriteExEntity.h"
#include "scene/EntityFunctions.h"

namespace {

using Lines = std::vector<std::string>;
using OrrinFramework::CAnimationEffector;
using OrrinFramework::CEntity;
using namespace Tamberin;

class EffectorSceneTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    // Eight 8 x 8 frames in a row, frame k filled with grey level 16 * (k + 1).
    std::vector<uint32_t> strip;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 64; ++x) strip.push_back(0xFF000000u | 0x010101u * uint32_t(16 * (x / 8 + 1)));
    testsupport::WriteImage(folder / "strip.png", 64, 8, strip);
    // The catalogue entry "Strip" cuts strip.png into eight 8 x 8 frames at 60 frames a second,
    // looping forward. The hot spot at 0, 0 puts the frame's corner at the entity's position.
    std::ofstream(folder / kResourceScript) << "Animation Strip {\n texture = \"strip.png\"\n rect = 0, 0, 8, 8\n"
                                               " hotspot = 0, 0\n frames = 8\n fps = 60\n"
                                               " mode = FORWARD, LOOP\n}\n";
    // 20 x 20, opaque but for a transparent 10 x 10 hole in the middle.
    std::vector<uint32_t> ring;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) ring.push_back(x >= 5 && x < 15 && y >= 5 && y < 15 ? 0u : 0xFFFFFFFFu);
    testsupport::WriteImage(folder / "ring.png", 20, 20, ring);
    SceneHarness::SetUp();
  }
  bool Logged(const std::string& text) {
    // The whole log file is read and searched as one string, so a message found anywhere counts.
    std::ifstream in(folder / "Log.html");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()).find(text) !=
           std::string::npos;
  }
  CEntity* Entity() {
    auto* entity = new CEntity();
    Manager().Add(entity);
    return entity;
  }
  // The pictures are grey, so the blue byte stands for every channel.
  int Grey(int x, int y) { return int(Pixel(x, y) & 0xFF); }
};

TEST_F(EffectorSceneTest, DelayAndLifeTimeWindow) {
  CEntity* parent = Entity();
  CAutoRegisterAnimationEffector* effector = CreateAnimationEffector();
  effector->AttachTo(parent);
  effector->SetKey(CAnimationEffector::kX, 0, 0);
  effector->SetKey(CAnimationEffector::kX, 1, 100);
  effector->SetX(0);
  parent->SetX(40);
  // PlayAt delays the start by 0.5 s but sets the parent to the start value of 0 at once,
  // overriding its own 40.
  effector->PlayAt(0.5f);
  EXPECT_EQ(0, parent->GetX()) << "the start values show at once";
  effector->Update(0.25f);
  EXPECT_EQ(0, parent->GetX());
  effector->Update(0.25f);
  // This update of 0.25 ends the delay and is still applied whole, putting the track at 0.25 of
  // the way from 0 to 100, which is 25.
  EXPECT_EQ(25, parent->GetX()) << "the whole update once the delay ran out";

  CEntity* shown = Entity();
  CAutoRegisterAnimationEffector* window = CreateAnimationEffector();
  window->AttachTo(shown);
  // A window from 1 to 2 makes the animation time 2, as the next line checks.
  window->SetLifeTime(1, 2);
  EXPECT_EQ(2, window->GetAnimationTime());
  Frame(0);
  window->PlayAt(0.5f);
  EXPECT_TRUE(shown->IsVisible()) << "the window waits for the delay";
  window->Update(0.25f);
  EXPECT_TRUE(shown->IsVisible());
  // The clock after each step: the first 0.25 ends the delay and moves to 0.25 (before the window:
  // hidden); 0.75 brings it to 1.0 (shown); 1.0 brings it to 2.0 (shown, the end still inside).
  // Visibility and render-list membership follow together.
  for (auto [dt, visible] : {std::pair{0.25f, false}, {0.75f, true}, {1.0f, true}}) {
    window->Update(dt);
    EXPECT_EQ(visible, shown->IsVisible()) << window->GetCurrentTime();
    EXPECT_EQ(visible, shown->IsInRenderList());
  }
  window->SetAnimationTime(3);
  // With a longer track the clock reaches 2.5, past the window's end of 2, so the entity hides.
  window->Update(0.5f);
  EXPECT_FALSE(shown->IsVisible()) << window->GetCurrentTime();
}

TEST_F(EffectorSceneTest, AOnceTrackThatDestroysOnEndIsDeletedByTheManager) {
  CEntity* parent = Entity();
  parent->SetName("p");
  CAutoRegisterAnimationEffector* effector = CreateAnimationEffector();
  effector->SetName("fx");
  effector->AttachTo(parent);
  // A single key: opacity 0.5 at time 0.1, which is also the track's end.
  effector->SetKey(CAnimationEffector::kOpacity, 0.1f, 0.5f);
  effector->SetDestroysOnEnd(true);
  effector->Play();
  Frame(0.05f);
  ASSERT_NE(nullptr, Manager().FindByName("p.fx"));
  Frame(0.1f);
  // After 0.15 s in all, the end value is showing.
  EXPECT_EQ(0.5f, parent->GetOpacity());
  EXPECT_FALSE(effector->IsDestroyed()) << "not past the end yet";
  Frame();
  // One more frame marks the effector destroyed and paused. Its removal from the manager waits for
  // the frame after.
  EXPECT_TRUE(effector->IsDestroyed());
  EXPECT_TRUE(effector->IsPaused());
  Frame();
  EXPECT_EQ(nullptr, Manager().FindByName("p.fx"));
  // Removal also detaches it, leaving the parent with no children.
  EXPECT_FALSE(parent->HasChilds());
}

TEST_F(EffectorSceneTest, BezierKeys) {
  CAnimationEffector effector;
  SetBezierKeys(&effector, velaVector(0, 0), velaVector(0, 100), velaVector(100, 100), velaVector(100, 0), 2, 1, 0);
  using Keys = std::vector<std::pair<float, float>>;
  // The call gives three keys per axis, at times 0, 0.5 and 1.
  EXPECT_EQ((Keys{{0, 0}, {0.5f, 50}, {1, 100}}), effector.GetKeys(CAnimationEffector::kX));
  EXPECT_EQ((Keys{{0, 0}, {0.5f, 50}, {1, 100}}), effector.GetKeys(CAnimationEffector::kY));
  effector.EraseAllKeys();
  SetBezierKeys(&effector, velaVector(3, 4), velaVector(0, 100), velaVector(100, 100), velaVector(100, 0), 0, 1, 2);
  // With the fifth argument at 0, a single key appears: the last argument's 2 as its time, and 3,
  // the first point's x, as its value.
  EXPECT_EQ((Keys{{2, 3}}), effector.GetKeys(CAnimationEffector::kX));
  // The count is newlines plus one, so an empty text has one line and "a\nb\n" has three.
  EXPECT_EQ(1, CountLines(""));
  EXPECT_EQ(3, CountLines("a\nb\n"));
}

TEST_F(EffectorSceneTest, PixelHitTests) {
  auto* entity = CreateSpriteEntity();
  entity->SetSprite("ring.png");
  entity->SetXY(200, 200);
  const velaSprite& sprite = *entity->GetSprite();
  // Sprite offsets are measured from the centred hot spot: (192, 192) is local (2, 2) on the
  // opaque rim, (200, 200) is (10, 10) in the hole, and (211, 200) is x = 21, past the 20-pixel
  // width.
  EXPECT_TRUE(HitTestSpritePixel(*entity, sprite, velaVector(192, 192)));
  EXPECT_FALSE(HitTestSpritePixel(*entity, sprite, velaVector(200, 200))) << "the hole";
  EXPECT_FALSE(HitTestSpritePixel(*entity, sprite, velaVector(211, 200))) << "outside";
  // The rectangle test takes offsets from the hot spot: -8 becomes local 2, 0 becomes 10 in the
  // hole, and 10 becomes 20, one past the edge.
  EXPECT_TRUE(HitTestSpriteRectPixel(sprite, -8, -8));
  EXPECT_FALSE(HitTestSpriteRectPixel(sprite, 0, 0));
  EXPECT_FALSE(HitTestSpriteRectPixel(sprite, 10, 0));

  // Turned a quarter and doubled: the sprite's (2, 10) lies at screen (200, 184).
  entity->SetAngle(float(M_PI / 2));
  entity->SetScale(2);
  EXPECT_TRUE(HitTestSpritePixel(*entity, sprite, velaVector(200, 184)));
  // Undoing the turn and the scale: the screen offset (16, 0) halves to (8, 0) and turns back to
  // (0, -8), which is local (10, 2) on the rim.
  EXPECT_TRUE(HitTestSpritePixel(*entity, sprite, velaVector(216, 200)));
  EXPECT_FALSE(HitTestSpritePixel(*entity, sprite, velaVector(200, 200))) << "the hole";
  // The offset (0, 22) halves to (0, 11) and turns back to (11, 0), which is local x = 21, outside
  // the sprite.
  EXPECT_FALSE(HitTestSpritePixel(*entity, sprite, velaVector(200, 222))) << "right of the sprite, turned";

  const int locks = vela->Texture_LockCount();
  entity->SetScaleX(0);
  EXPECT_FALSE(HitTestSpritePixel(*entity, sprite, velaVector(200, 184)));
  // A zero x-scale cannot be undone, so the test fails before any texture lock. The lock count
  // stays the same.
  EXPECT_EQ(locks, vela->Texture_LockCount()) << "scale 0 never touches the texture";

  const velaTexture blank = vela->Texture_New(16, 16);
  EXPECT_FALSE(TexelAlphaNonZero(blank, 1, 1));
  velaSprite onBlank(blank, 0, 0, 16, 16);
  EXPECT_FALSE(HitTestSpriteRectPixel(onBlank, 1, 1));
  EXPECT_EQ(locks, vela->Texture_LockCount()) << "no image size, no lock";
  // Texel coordinates wrap around the 20-pixel size: 21 becomes 1 and -0.5 becomes 0, a rim pixel.
  EXPECT_TRUE(TexelAlphaNonZero(sprite.GetTexture(), 21, -0.5f)) << "wrapped to (1, 0)";
}

TEST_F(EffectorSceneTest, AnimationEntitiesPlayTheCatalogsAnimation) {
  CEntity* parent = Entity();
  parent->SetXY(100, 100);
  CAnimExEntity* entity = CreateAnimationEntity();
  entity->AttachTo(parent);
  entity->Play();
  // Play and SetMode before any animation is set do nothing here. Play is called again once Strip
  // is loaded.
  entity->SetMode(0);
  entity->SetAnimRef("Strip");
  ASSERT_NE(nullptr, entity->GetAnimation());
  entity->Play();
  Frame(0);           // joins
  Frame(1.0f / 60);  // the animation's clock starts at its first advance
  for (int k = 1; k <= 3; ++k) {
    Frame(1.0f / 60);
    EXPECT_EQ(k, entity->GetAnimation()->GetFrame());
    // The probe (102, 102) lies inside the 8 x 8 frame drawn at the parent's (100, 100). Frame k
    // shows grey 16 x (k + 1).
    EXPECT_EQ(16 * (k + 1), Grey(102, 102));
  }
  parent->Stop();
  Frame(1.0f / 60);
  // Stopping the parent also stops the child's animation from advancing, so it stays on frame 3.
  EXPECT_EQ(3, entity->GetAnimation()->GetFrame()) << "frozen with its parent";
  parent->Go();

  entity->SetAnimRef("Nothing");
  // An unknown name keeps the animation already set and only logs.
  EXPECT_NE(nullptr, entity->GetAnimation());
  EXPECT_TRUE(Logged("SetAnimRef: no animation"));

  entity->SetMode(ANIM_REVERSE | ANIM_LOOP);
  // Switching to reverse looping places the animation on its last frame, 7.
  EXPECT_EQ(7, entity->GetAnimation()->GetFrame());
  entity->SetColor("0x80FFFFFF");
  Frame(0);
  // Frame 7 is grey 128, and the colour's alpha 0x80 blends it over black to about 128 x 128 /
  // 255, near 64.
  EXPECT_NEAR(128 * 0x80 / 255, Grey(102, 102), 1);
  // The colour applies to this entity's drawing only. Frame 0 of the shared animation keeps its
  // white afterwards.
  EXPECT_EQ(0xFFFFFFFFu, entity->GetAnimation()->GetColor(0)) << "the restore colour stayed";

  velaAnimation* shared = entity->GetAnimation();
  entity->Destroy();
  Frame(0);
  CAnimExEntity* next = CreateAnimationEntity();
  next->SetAnimRef("Strip");
  // Entities asking for the same catalogue name get one and the same animation, which outlives the
  // entity that first used it.
  EXPECT_EQ(shared, next->GetAnimation());
  next->SetFrame(2);
  // Setting the frame through the new entity moves the shared animation too.
  EXPECT_EQ(2, shared->GetFrame());

  CAnimExEntity empty;
  empty.Play();
  empty.SetColor("0xFFFFFFFF");
  empty.SetMode(1);
  // A default-made entity has no animation. Every call before is a no-op rather than an error.
  EXPECT_EQ(nullptr, empty.GetAnimation());
}

// The catalogue is asked by the whole name: one holding a zero byte names nothing, as it names no
// file, rather than the shorter name before the zero.
TEST_F(EffectorSceneTest, NamesHoldingAZeroByteNameNoResource) {
  CAnimExEntity* animation = CreateAnimationEntity();
  // The full 8 bytes are passed, so the name includes the zero byte and the ".x" after it.
  animation->SetAnimRef(std::string("Strip\0.x", 8));
  EXPECT_EQ(nullptr, animation->GetAnimation());
  EXPECT_TRUE(Logged("SetAnimRef: no animation"));
  animation->SetAnimRef("Strip");
  EXPECT_NE(nullptr, animation->GetAnimation());

  OrrinFramework::CSpriteEntity sprite;
  sprite.SetSprite(std::string("ring.png\0.x", 11));
  ASSERT_NE(nullptr, sprite.GetSprite());
  // The sprite object is still made, but it holds texture 0 since the file name matched nothing.
  EXPECT_EQ(velaTexture(0), sprite.GetSprite()->GetTexture());
  sprite.SetSprite("ring.png");
  EXPECT_NE(velaTexture(0), sprite.GetSprite()->GetTexture());
}

TEST_F(EffectorSceneTest, ScriptsAttachAnEffectorByNameAndProbeTheSprite) {
  RunLua(R"(
    screen = CreateAutoRegisterEntity()
    screen:SetName("screen")
    panel = CreateAutoRegisterEntity()
    panel:SetName("panel")
    panel:AttachTo(screen)
    obj = CreateSpriteEntity()
    obj:SetName("obj")
    obj:AttachTo(panel)
    obj:SetSprite("ring.png")
    obj:SetXY(50, 300)
  )");
  // The frame lets the script's entities join, so the dotted path below can find obj.
  Frame();
  RunLua(R"(
    fx = CreateAnimationEffector()
    fx:AttachTo("screen.panel.obj")
    fx:SetKey(1, 0, 50)
    fx:SetKey(1, 0.5, 400)
    fx:Play()
    lost = CreateAnimationEffector()
    lost:AttachTo("screen.panel.nothing")
    lost:SetKey(1, 0, 7)
    lost:Play()
    record(lost:IsPaused())
  )");
  EXPECT_TRUE(Logged("Attaching to a NULL object"));
  // 40 frames of 1/60 s are about 0.67 s, past the track's end of 0.5, so fx has reached 400 and
  // paused.
  for (int i = 0; i < 40; ++i) Frame(1.0f / 60);
  RunLua("record(obj:GetX(), fx:IsPaused())");
  EXPECT_EQ((Lines{"true", "400 true"}), Recorded());
  // The ring is now centred on x = 400: x 392 is local 2 on the rim, 400 is the hole, and the old
  // spot at 60 is empty.
  EXPECT_EQ(0xFFFFFFu, Pixel(392, 300) & 0xFFFFFF);
  EXPECT_EQ(0u, Pixel(400, 300) & 0xFFFFFF) << "the hole";
  EXPECT_EQ(0u, Pixel(60, 300) & 0xFFFFFF);
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

TEST_F(EffectorSceneTest, WhoOwnsWhatScriptsMake) {
  // Self-registering effectors belong to the manager, however they are made; a script's own
  // "AnimationEffector()" belongs to the script.
  RunLua(R"(
    parent = CreateAutoRegisterEntity()
    parent:SetName("p")
    local fx = AutoRegAnimationEffector()
    fx:AttachTo(parent)
    mine = AnimationEffector()
    mine:AttachTo(parent)
    mine:SetKey(1, 0, 5)
    mine:Play()
    record(parent:GetX())
  )");
  Frame();
  // fx2 comes from the manager's factory. Two collections leave it attached, as the child count
  // then shows.
  RunLua("fx2 = CreateAnimationEffector() fx2:AttachTo('p') collectgarbage() collectgarbage()");
  Frame();
  CEntity* parent = Manager().FindByName("p");
  ASSERT_NE(nullptr, parent);
  // The three children are fx, mine and fx2.
  EXPECT_EQ(3u, parent->GetChildren().size()) << "collection left the manager's effector alone";
  RunLua("fx2:Destroy()");
  Frame();
  EXPECT_EQ(2u, parent->GetChildren().size());
  // Calling a method on an effector the manager has deleted raises a Lua error whose text contains
  // "object was deleted".
  RunLua("fx2:Play()");
  std::string shown;
  for (const std::string& line : LuaErrors()) shown += line + "\n";
  EXPECT_NE(std::string::npos, shown.find("object was deleted")) << shown;
  // The error count is taken here so the rest of the test can show it adds no new errors.
  const size_t errors = LuaErrors().size();

  // A script's own animation entity leaves the render list when collected.
  RunLua("anim = AnimEntity() anim:AttachTo(parent) anim:SetAnimRef('Strip')");
  Frame(0);
  ASSERT_EQ(3u, parent->GetChildren().size());
  // The third child is the new animation entity, put in the render list by the frame of 0.
  EXPECT_TRUE(parent->GetChildren()[2]->IsInRenderList());
  RunLua("mine = nil anim = nil collectgarbage() collectgarbage()");
  // Collecting mine and anim detaches both at once, before any frame, leaving only fx.
  EXPECT_EQ(1u, parent->GetChildren().size());
  Frame(0);
  // The single record is the parent's X of 5, set at once by mine's Play from its start key.
  EXPECT_EQ((Lines{"5"}), Recorded());
  EXPECT_EQ(errors, LuaErrors().size());
}

}  // namespace

namespace {

using ScriptClassesTest = testsupport::SceneHarness;

TEST_F(ScriptClassesTest, EveryBoundNameIsThere) {
  RunLua(R"(
    local classes = {
      Animation = {"Play", "Stop", "Resume", "IsPlaying", "GetFrame", "SetFrame", "GetFrames", "SetFrames",
        "Rewind", "SetMode", "GetMode", "SetHotSpot", "SetBlendMode", "GetWidth", "GetHeight", "GetSpeed",
        "SetSpeed", "GetHotX", "GetHotY", "SetColor", "GetColorStr", "GetColor", "ChangeTextureRect",
        "SetTextureRect", "SetFlip"},
      AnimEntity = {"SetAnimRef", "SetHotSpot", "Play", "SetFrame", "SetFlip", "SetPosXY", "SetScaleXY", "SetPosZ",
        "SetColor", "SetBlendMode", "SetMode", "GetAnimation", "SetX"},
      AnimationEffector = {"AttachTo", "SetMode", "SetKey", "Play", "Resume", "Stop", "IsPaused", "Destroy",
        "SetLifeTime", "SetAnimationTime", "PlayAt", "SetToStart", "SetToFinish", "EraseAllKeys", "SetCurrentTime",
        "IsSmoothMode", "SetSmoothMode", "IsDestroysOnEnd", "SetDestroysOnEnd"},
      AutoRegAnimationEffector = {"AttachTo", "Detach", "PlayAt"},
      Sprite = {"AttachTo", "SetSprite", "SetHotSpot", "GetTextureRect", "SetTextureRect", "SetColor", "GetX"},
    }
    local objects = {Animation = CreateAnimationByTextureName(""), AnimEntity = AnimEntity(),
      AnimationEffector = AnimationEffector(), AutoRegAnimationEffector = CreateAnimationEffector(),
      Sprite = CreateSpriteEntity()}
    for class, names in pairs(classes) do
      for _, name in ipairs(names) do
        if objects[class][name] == nil then record(class .. "." .. name) end
      end
    end
    record(type(CAnimation), type(spr), type(OrrinAnimationEffector), type(SetSpriteColor), type(GetSpriteColorStr))
  )");
  // Only the type line is recorded, so every listed name was found on its object.
  EXPECT_EQ((Lines{"userdata userdata userdata function function"}), Recorded());
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

TEST_F(ScriptClassesTest, VectorsAndRects) {
  RunLua(R"(
    local a, b = Vector(3, 4), Vector(1, 2)
    local c = a + b
    local d = a - b
    local e = -a * 2 / 4
    record(c.x, c.y, d.x, d.y, e.x, e.y, a:Length(), a == Vector(3, 4), a == b, Vector().x)
    local r = a:Rotate(0)
    r.x = 7
    record(a.x, string.format("%.4f", Vector(0, 1):Angle()), Vector(1, 0):Angle(nil) == Vector(1, 0):Angle())
    local rect = Rect(1, 2, 3, 4)
    rect.x2 = 9
    record(rect.x1, rect.y1, rect.x2, rect.y2, Rect().x1)
  )");
  // The records trace: (3,4)+(1,2) = (4,6), (3,4)-(1,2) = (2,2), -(3,4) x 2 / 4 = (-1.5,-2), and
  // length 5. Setting r.x also changes a, whose x then reads 7. The angle of (0,1) is pi/2 =
  // 1.5708. Rect fields can be written, and Rect() starts at 0.
  EXPECT_EQ((Lines{"4 6 2 2 -1.5 -2 5 true false 0", "7 1.5708 true", "1 2 9 4 0"}), Recorded());
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

}  // namespace
