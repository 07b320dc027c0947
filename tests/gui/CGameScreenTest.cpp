// Game screens on a headless application with the game's factory: objects made, found by name,
// removed and deleted, the registry never holding a deleted object, animations given twice, and a
// script building a small scene on a screen end to end.
#include "gui/CGameScreen.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <fstream>
#include <iterator>

#include "../Tamberin/Core/TextureFiles.h"
#include "PsiWriter.h"
#include "SceneHarness.h"
#include "Tamberin/Core/App/CApplication.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CGameObjectBase.h"
#include "scene/CParticleSystemEntity.h"
#include "src/Base/CFactory.h"

namespace {

using Tamberin::CGameObjectBase;
using Tamberin::CGameScreen;

// Runs the harness as an application. The flag is set in the constructor, so it already holds when
// SceneHarness::SetUp runs.
class CGameScreenTest : public testsupport::SceneHarness {
 protected:
  CGameScreenTest() { asApplication = true; }
  void SetUp() override {
    SceneHarness::SetUp();
    // CreateObject needs this factory. With none set, it returns null and logs instead, as the
    // first test shows.
    Application()->SetFactory(new Tamberin::CFactory);
    // A 20 x 20 opaque red image. Make and most pixel checks rely on it.
    testsupport::WriteImage(folder / "red.png", 20, 20, 0xFFFF0000u);
    screen = new CGameScreen("level");
    Frame();
  }
  // Creates a red object at (x, y) with the third number (the z) 0, angle 0 and the last two
  // arguments 1. It is registered under name on the fixture's screen.
  CGameObjectBase* Make(const std::string& name, float x = 100, float y = 100) {
    return screen->CreateObject(name, Tamberin::CreateAnimationByTextureName("red.png"), x, y, 0, 0, 1, 1);
  }
  // The log is HTML, so quotes in messages appear escaped as &quot;.
  std::string Log() {
    std::ifstream in(folder / "Log.html");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  CGameScreen* screen = nullptr;
};

TEST_F(CGameScreenTest, CreatedObjectsJoinTheScreen) {
  // The angle is given in degrees: 90 comes back as 1.5707964, pi / 2 as a float. A null animation
  // is accepted.
  CGameObjectBase* object = screen->CreateObject("o", nullptr, 1, 2, 3, 90, 4, 5);
  ASSERT_NE(nullptr, dynamic_cast<CGameObject*>(object));
  EXPECT_EQ(1.5707964f, object->GetAngle());
  EXPECT_EQ(screen, object->GetScreen());
  EXPECT_EQ(screen, object->GetParent());
  EXPECT_EQ((std::vector<CGameObjectBase*>{object}), screen->GetObjects());
  EXPECT_TRUE(screen->HasObject("o"));
  EXPECT_EQ(nullptr, screen->GetObject("missing"));
  // Removing or deleting a name that is not there does nothing.
  screen->RemoveObject("missing");
  screen->DeleteObject("missing");

  // Without a factory, creation fails and does not take the animation, so the test frees it
  // itself.
  Application()->SetFactory(nullptr);
  Tamberin::CAnimation* animation = Tamberin::CreateAnimationByTextureName("red.png");
  EXPECT_EQ(nullptr, screen->CreateObject("x", animation, 0, 0, 0, 0, 1, 1));
  delete animation;  // left to the caller
  EXPECT_NE(std::string::npos, Log().find("CreateObject: no game-object factory to make &quot;x&quot;"));
}

TEST_F(CGameScreenTest, NamesFindTheFirstRegistered) {
  // Two objects share one name. Lookups, removal and deletion each act on the first entry found.
  // So RemoveObject takes the first object off the screen without destroying it, and the later
  // DeleteObject destroys the second.
  CGameObjectBase* first = Make("twin");
  CGameObjectBase* second = Make("twin");
  EXPECT_EQ(first, screen->GetObject("twin"));
  screen->RemoveObject("twin");
  EXPECT_EQ(second, screen->GetObject("twin"));
  EXPECT_EQ(nullptr, first->GetScreen());
  screen->DeleteObject("twin");
  EXPECT_FALSE(screen->HasObject("twin"));
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_FALSE(first->IsDestroyed());
  Frame();

  // Twice registered, twice listed; one unregistering takes the first entry.
  CGameObjectBase* other = Make("other");
  // Registering twice adds two entries, after the one "other" got when it was made.
  screen->RegisterGameObject(first);
  screen->RegisterGameObject(first);
  EXPECT_EQ((std::vector<CGameObjectBase*>{other, first, first}), screen->GetObjects());
  // Unregistering takes out one entry only, the first matching one.
  screen->UnregisterGameObject(first);
  EXPECT_EQ((std::vector<CGameObjectBase*>{other, first}), screen->GetObjects());
  screen->UnregisterGameObject(other);
  EXPECT_EQ(nullptr, other->GetScreen()) << "its last entry on its screen went";
}

TEST_F(CGameScreenTest, RemovedObjectsStayInTheSceneButLeaveTheScreen) {
  // The animation is built directly from the cached texture rather than through
  // CreateAnimationByTextureName.
  auto* animation = new Tamberin::CAnimation(Tamberin::CResourceManager::GetInstance().GetTexture("red.png", false),
                                             2, 10, 0, 0, 10, 20);
  CGameObjectBase* object = screen->CreateObject("o", animation, 300, 200, 0, 0, 1, 1);
  // The object leaves the screen's registry and loses its parent. It still updates and draws, as
  // the frames below check.
  screen->RemoveObject("o");
  EXPECT_FALSE(screen->HasObject("o"));
  EXPECT_EQ(nullptr, object->GetParent());
  Frame(0.1f);  // joins
  Frame(0.1f);  // starts the animation's clock
  Frame(0.1f);
  // After three 0.1 s frames, the animation has moved on to frame 1.
  EXPECT_EQ(1, animation->GetFrame()) << "still updated";
  EXPECT_EQ(0xFF0000u, Pixel(300, 200) & 0xFFFFFF) << "still drawn";

  // The screen goes first, then the object: neither reaches the other.
  screen->Destroy();
  Frame();
  // The object outlives its screen, and destroying it then must not touch the screen that is gone.
  object->Destroy();
  Frame();
}

TEST_F(CGameScreenTest, ADeletedObjectLeavesEveryRegistry) {
  auto* second = new CGameScreen("other");
  CGameObjectBase* object = Make("o");
  screen->RegisterGameObject(object);
  second->RegisterGameObject(object);
  EXPECT_EQ(2u, screen->GetObjects().size());
  // The object has entries on two screens. After it is destroyed and two frames pass, neither
  // screen lists it.
  object->Destroy();
  Frame();
  Frame();
  EXPECT_TRUE(screen->GetObjects().empty());
  EXPECT_TRUE(second->GetObjects().empty());

  // A screen that goes first clears the screen of what it made, and only of that.
  CGameObjectBase* mine = Make("mine");
  CGameObjectBase* theirs = Make("theirs");
  // mine now has a second entry on the other screen. theirs leaves this screen and is attached to
  // the other one.
  second->RegisterGameObject(mine);
  screen->UnregisterGameObject(theirs);
  theirs->AttachTo(second);
  // When the other screen goes, mine keeps this screen. This screen's list is left holding mine
  // alone.
  second->Destroy();
  Frame();
  EXPECT_EQ(screen, mine->GetScreen());
  EXPECT_EQ((std::vector<CGameObjectBase*>{mine}), screen->GetObjects());
}

TEST_F(CGameScreenTest, AnAnimationGivenTwiceIsCopiedForTheSecond) {
  Tamberin::CAnimation* animation = Tamberin::CreateAnimationByTextureName("red.png");
  // The first object takes the animation itself and the second gets a copy, so the two never share
  // one.
  CGameObjectBase* a = screen->CreateObject("a", animation, 100, 100, 0, 0, 1, 1);
  CGameObjectBase* b = screen->CreateObject("b", animation, 200, 100, 0, 0, 1, 1);
  EXPECT_EQ(animation, a->GetAnimation());
  EXPECT_NE(animation, b->GetAnimation());

  // The same from a script, with an animation it made and one it was handed.
  luabind::globals(Tamberin::CScriptManager::Instance()->GetState())["screen"] = screen;
  // c takes "made" and d gets a copy. e is given c's animation, so it gets a copy too, and f has
  // no animation. The script then drops its handle, collects twice and deletes c. The pixels
  // checked below show d and e still draw from their own copies.
  RunLua(R"(
    local made = CreateAnimationByTextureName("red.png")
    local c = screen:CreateObject("c", made, 300, 100, 0, 0, 1, 1)
    local d = screen:CreateObject("d", made, 400, 100, 0, 0, 1, 1)
    local e = screen:CreateObject("e", c:GetAnimation(), 500, 100, 0, 0, 1, 1)
    local f = screen:CreateObject("f", nil, 600, 100, 0, 0, 1, 1)
    record(c:GetAnimation():GetWidth(), d:GetAnimation():GetWidth(), e:GetAnimation():GetWidth(), f:GetAnimation())
    made = nil
    collectgarbage()
    collectgarbage()
    screen:DeleteObject("c")
  )");
  Frame();
  Frame();
  // record joins its arguments with spaces into one entry. All three widths are the 20 px of
  // red.png.
  EXPECT_EQ((std::vector<std::string>{"20 20 20 nil"}), Recorded());
  // gtest evaluates the streamed message only on failure, so indexing [0] happens only when the
  // list is not empty.
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
  EXPECT_EQ(0xFF0000u, Pixel(400, 100) & 0xFFFFFF);
  EXPECT_EQ(0xFF0000u, Pixel(500, 100) & 0xFFFFFF);
}

TEST_F(CGameScreenTest, AScriptsAnimationTakenByAnObjectFailsOnceTheObjectIsGone) {
  luabind::globals(Tamberin::CScriptManager::Instance()->GetState())["screen"] = screen;
  // "kept" is a global, so the script's handle outlives the object that took its animation.
  RunLua(R"(
    kept = CreateAnimationByTextureName("red.png")
    screen:CreateObject("o", kept, 100, 100, 0, 0, 1, 1)
    record(kept:GetWidth())
    screen:DeleteObject("o")
  )");
  Frame();
  Frame();
  // Once the object is deleted, calls on the handle raise an error. pcall turns that into false
  // plus the message. Dropping the handle and collecting afterwards keeps the state tidy before
  // teardown.
  RunLua("local ok, message = pcall(function() return kept:GetWidth() end) record(ok, message) "
         "kept = nil collectgarbage() collectgarbage()");
  ASSERT_EQ(2u, Recorded().size());
  EXPECT_EQ("20", Recorded()[0]);
  EXPECT_EQ(0u, Recorded()[1].find("false ")) << Recorded()[1];
  EXPECT_NE(std::string::npos, Recorded()[1].find("object was deleted")) << Recorded()[1];
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

TEST_F(CGameScreenTest, AScriptBuildsAndPlaysASceneOnTheScreen) {
  testsupport::WriteImage(folder / "green.png", 20, 20, 0xFF00FF00u);
  // Four frames of 10 x 10 in a row: blue, then three clear ones.
  std::vector<uint32_t> strip;
  // The strip is 40 x 10. Columns 0 to 9 are opaque blue and the rest are transparent, giving the
  // four 10 x 10 frames.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) strip.push_back(x < 10 ? 0xFF0000FFu : 0u);
  testsupport::WriteImage(folder / "strip.png", 40, 10, strip);
  std::ofstream(folder / "spark.psi", std::ios::binary) << testsupport::StillSparkPsi();

  lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
  luabind::globals(L)["screen"] = screen;
  // Green is made with z 1, red with z 0. The first intersection test has green at x 230, which
  // records false. Moving green to 215 makes it record true. The strip animation shows one 10 x 10
  // frame with its hot spot centred, on the object at (400, 300). Play's result is recorded too.
  RunLua(R"(
    local red = screen:CreateObject("red", CreateAnimationByTextureName("red.png"), 200, 200, 0, 0, 1, 1)
    local green = screen:CreateObject("green", CreateAnimationByTextureName("green.png"), 230, 200, 1, 0, 1, 1)
    record(IsIntersect(red, green, 0))
    green:SetX(215)
    record(IsIntersect(red, green, 0), screen:HasObject("green"), screen:GetObject("green"):GetName())
    green:AddParticleSystem("spark.psi", "", true)
    green:EnableParticleSystemVisibilityUpdating(true)

    local strip = CreateAnimationByTextureName("strip.png")
    strip:SetTextureRect(0, 0, 10, 10)
    strip:SetHotSpot(5, 5)
    strip:SetFrames(4)
    local blink = screen:CreateObject("blink", strip, 400, 300, 0, 0, 1, 1)
    local effector = CreateFramesEffector()
    effector:AttachToGameObject(blink)
    effector:SetMode(12)
    effector:SetKey(0.5, 3)
    record(effector:Play())
  )");
  // A zero-length frame lets the new objects join without advancing any animation.
  Frame(0);  // joined
  EXPECT_EQ(0x00FF00u, Pixel(220, 200) & 0xFFFFFF) << "green above red";
  EXPECT_EQ(0xFF0000u, Pixel(201, 200) & 0xFFFFFF);
  EXPECT_EQ(0x0000FFu, Pixel(400, 300) & 0xFFFFFF) << "the strip's first frame";
  // Five 0.1 s frames, 0.5 s in all, move the strip off its blue first frame.
  for (int i = 0; i < 5; ++i) Frame(0.1f);
  EXPECT_EQ(0u, Pixel(400, 300) & 0xFFFFFF) << "a clear frame now";
  EXPECT_EQ(0xFF0000u, Pixel(201, 200) & 0xFFFFFF);

  auto* green = screen->GetObject("green");
  ASSERT_NE(nullptr, green);
  OrrinFramework::CParticleSystemEntity* effect = green->GetParticleSystem();
  ASSERT_NE(nullptr, effect);
  // The particle effect follows green, which was moved to x 215.
  EXPECT_NEAR(215.0f, effect->GetX(), 10.0f);
  // Green was made with z 1, and its effect reports a z of 1.1.
  EXPECT_EQ(1.1f, effect->GetZ());

  // Weak pointers on the lifelines show the deletion without dereferencing freed objects.
  const std::weak_ptr<const void> greenAlive = green->GetLifeline().Watch();
  const std::weak_ptr<const void> effectAlive = effect->GetLifeline().Watch();
  RunLua(R"(
    screen:DeleteObject("green")
    record(screen:HasObject("green"), screen:GetObject("green"))
  )");
  Frame();
  Frame();
  EXPECT_TRUE(greenAlive.expired());
  EXPECT_TRUE(effectAlive.expired()) << "the object took its effect with it";
  // The entries come in this order: the first intersection, the second record, Play's result, then
  // the lookups after deletion.
  EXPECT_EQ((std::vector<std::string>{"false", "true true green", "true", "false nil"}), Recorded());
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

}  // namespace
