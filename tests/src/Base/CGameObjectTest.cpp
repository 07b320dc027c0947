// The game's objects from its factory in headless frames: the angle the creators hand over, the
// particle effect following the object's visibility and opacity when asked, and the script side of
// game objects.
#include "src/Base/CGameObject.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <fstream>

#include "../../Tamberin/Core/TextureFiles.h"
#include "PsiWriter.h"
#include "SceneHarness.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CParticleSystemEntity.h"
#include "src/Base/CFactory.h"

namespace {

using OrrinFramework::CEntity;
using OrrinFramework::CParticleSystemEntity;

// Every test starts with a 40 x 20 white image, a particle file, and a parent entity already added
// to the manager.
class CGameObjectTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    testsupport::WriteImage(folder / "box.png", 40, 20, 0xFFFFFFFFu);
    // Binary mode keeps the particle file's bytes exactly as written.
    std::ofstream(folder / "spark.psi", std::ios::binary) << testsupport::StillSparkPsi();
    parent = new CEntity();
    Manager().Add(parent);
  }
  // Made by the factory under the parent, carrying an effect.
  CGameObject* Object() {
    // After the animation, the arguments are x, y, z, angle, x scale and y scale, in the order the
    // next test checks.
    CGameObject* object = factory.CreateGameObject("box", Tamberin::CreateAnimationByTextureName("box.png"), 100,
                                                   100, 1, 0, 1, 1);
    object->AttachTo(parent);
    // The effect is added before the frame runs, so GetParticleSystem returns it as soon as a test
    // starts.
    object->AddParticleSystem(folder / "spark.psi", "", false);
    Frame();
    return object;
  }

  Tamberin::CFactory factory;
  CEntity* parent = nullptr;
};

TEST_F(CGameObjectTest, TheFactoryMakesGameObjectsWithTheGivenValues) {
  CGameObject* object = factory.CreateGameObject("name", nullptr, 1, 2, 3, 0.5f, 4, 5);
  EXPECT_EQ("name", object->GetName());
  EXPECT_EQ((std::vector<float>{1, 2, 3, 0.5f, 4, 5}),
            (std::vector<float>{object->GetX(), object->GetY(), object->GetZ(), object->GetAngle(),
                                object->GetScaleX(), object->GetScaleY()}));
  // FactoryRadians must give these exact floats (90 → π/2 rounded to 1.5707964), since EXPECT_EQ
  // compares without tolerance.
  const std::pair<float, float> angles[] = {
      {90, 1.5707964f}, {180, 3.1415927f}, {-90, -1.5707964f}, {0, 0}, {45, 0.78539819f}};
  for (auto [degrees, radians] : angles) EXPECT_EQ(radians, Tamberin::FactoryRadians(degrees)) << degrees;

  // The base factory makes nothing and returns null.
  Tamberin::CFactoryBase none;
  EXPECT_EQ(nullptr, none.CreateGameObject("none", nullptr, 0, 0, 0, 0, 1, 1));
}

TEST_F(CGameObjectTest, TrackingMakesTheEffectFollowVisibilityAndOwnOpacity) {
  CGameObject* object = Object();
  CParticleSystemEntity* effect = object->GetParticleSystem();
  object->EnableParticleSystemVisibilityUpdating(true);
  // A parent at 0.5 and an object at 0.25 would compose to 0.125; tracking hands the effect 0.25
  // instead.
  parent->SetOpacity(0.5f);
  object->SetOpacity(0.25f);
  Frame();
  EXPECT_EQ(0.25f, effect->GetOpacity()) << "the object's own opacity, not the composed one";
  // Hiding the parent hides the effect, and showing it brings the effect back; the visible flag is
  // followed separately below.
  parent->Hide();
  Frame();
  EXPECT_TRUE(effect->IsHidden());
  parent->Show();
  Frame();
  EXPECT_FALSE(effect->IsHidden());
  EXPECT_TRUE(effect->IsVisible());
  object->SetVisible(false);
  Frame();
  EXPECT_FALSE(effect->IsVisible()) << "the visible flag follows too";
}

TEST_F(CGameObjectTest, WithoutTrackingTheEffectKeepsWhatItWasGiven) {
  CGameObject* object = Object();
  CParticleSystemEntity* effect = object->GetParticleSystem();
  // The effect is hidden and set to 0.75 by hand; with tracking off, neither the parent showing
  // again nor the object's new opacity changes it.
  effect->Hide();
  effect->SetOpacity(0.75f);
  parent->Hide();
  object->SetOpacity(0.1f);
  Frame();
  parent->Show();
  Frame();
  EXPECT_TRUE(effect->IsHidden());
  EXPECT_EQ(0.75f, effect->GetOpacity());

  // Turning tracking on after the effect is gone must not fail.
  object->ResetParticleSystem();
  object->EnableParticleSystemVisibilityUpdating(true);
  Frame();  // nothing to follow: only the base update runs
  EXPECT_FALSE(object->HasParticleSystem());
}

TEST_F(CGameObjectTest, ScriptsReachGameObjectsThroughTheirClasses) {
  CGameObject* a = Object();
  CGameObject* b = factory.CreateGameObject("b", Tamberin::CreateAnimationByTextureName("box.png"), 500, 100, 0, 0,
                                            1, 1);
  Frame();
  lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
  // The scripts reach both objects through globals, and the path is passed as a plain string.
  luabind::globals(L)["a"] = a;
  luabind::globals(L)["b"] = b;
  luabind::globals(L)["psi"] = std::string(folder / "spark.psi");
  // a sits at 100, 100 and b at 500, 100, so their 40-wide boxes do not meet; at x 110 they are
  // only 10 apart and intersect, while a nil partner gives false.
  RunLua(R"(
    record(a:GetName(), a:HasParticleSystem(), a:GetAnimation():GetWidth())
    a:EnableParticleSystemVisibilityUpdating(true)
    a:ResetParticleSystem()
    record(a:HasParticleSystem(), a:GetParticleSystem() == nil)
    b:AddParticleSystem(psi, "", true)
    record(b:HasParticleSystem(), IsIntersect(a, b, 0))
    b:SetX(110)
    record(IsIntersect(a, b, 0), IsIntersect(a, nil, 0))
    b:SetAnimation(a:GetAnimation())
    b:Update(0.1)
    b:SetClippingRect(0, 0, 10, 10)
    record(b:GetParticleSystem():GetX() >= 90)
  )");
  // There is one entry per record call, each holding that call's values joined by spaces.
  EXPECT_EQ((std::vector<std::string>{"box true 40", "false true", "true false", "true false", "true"}), Recorded());
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

}  // namespace
