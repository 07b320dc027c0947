// Frames effectors driving a game object's animation in headless frames: the timing of the steps
// towards each key, what the ends of the track do in each mode, keys at time 0, and the script
// class.
#include "scene/CFramesEffector.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>

#include "SceneHarness.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CGameObjectBase.h"

namespace {

using Tamberin::CAnimation;
using Tamberin::CFramesEffector;
using Tamberin::CGameObjectBase;

class CFramesEffectorTest : public testsupport::SceneHarness {
 protected:
  // An object whose animation has that many frames (no texture needed to count them).
  CGameObjectBase* Object(int frames) {
    auto* animation = new CAnimation(Tamberin::CResourceManager::TexturePointer(), frames, 10, 0, 0, 1, 1);
    return new CGameObjectBase("object", animation, 100, 100, 0, 0, 1, 1);
  }
  // Attached, keyed, moded, playing and joined: the next frame is its first update.
  CFramesEffector* Effector(CGameObjectBase* object, int mode, std::vector<std::pair<float, int>> keys) {
    CFramesEffector* effector = Tamberin::CreateFramesEffector();
    effector->SetMode(mode);
    effector->AttachToGameObject(object);
    for (auto [time, frame] : keys) effector->SetKey(time, frame);
    EXPECT_TRUE(effector->Play());
    Frame(0);
    return effector;
  }
  // The animation's frame after each of `count` frames of dt.
  std::vector<int> Frames(CGameObjectBase* object, int count, float dt = 0.1f) {
    std::vector<int> frames;
    for (int i = 0; i < count; ++i) {
      Frame(dt);
      frames.push_back(object->GetAnimation()->GetFrame());
    }
    return frames;
  }
  std::string Log() {
    std::ifstream in(folder / "Log.html");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(CFramesEffectorTest, OneKeyIsReachedOnTimeThenTheTrackStops) {
  CGameObjectBase* object = Object(20);
  object->GetAnimation()->SetFrame(7);
  CFramesEffector* effector = Effector(object, 0, {{1.0f, 10}});
  EXPECT_FALSE(object->GetAnimation()->IsPlaying()) << "the effector keeps the clock now";
  const std::vector<int> frames = Frames(object, 12);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}), frames) << "the first update only starts";
  EXPECT_TRUE(effector->IsPaused());
  EXPECT_TRUE(effector->Play()) << "still playing: nothing happens";
  EXPECT_TRUE(effector->IsPaused());
  EXPECT_EQ(10, object->GetAnimation()->GetFrame());
}

TEST_F(CFramesEffectorTest, PingPongTakesEachLegInItsTime) {
  CGameObjectBase* object = Object(20);
  Effector(object, 12, {{0.5f, 5}, {1.5f, 0}});
  // 0 to 5 in 0.5 s, then 5 to 0 in 1 s and 0 to 5 in 1 s, on and on.
  std::vector<int> expected = {0, 1, 2, 3, 4, 5};
  for (int leg = 0; leg < 3; ++leg)
    for (int i = 1; i <= 10; ++i) expected.push_back(leg % 2 == 0 ? 5 - i / 2 : i / 2);
  EXPECT_EQ(expected, Frames(object, int(expected.size())));
}

TEST_F(CFramesEffectorTest, EndsOfTheTrackFollowTheMode) {
  const struct {
    int mode;
    std::vector<int> frames;
  } cases[] = {
      {0, {1, 2, 2, 2, 2, 2}},  {4, {1, 2, 0, 1, 2, 0}},  {8, {1, 2, 1, 1, 1, 1}},  {12, {1, 2, 1, 2, 1, 2}},
      {1, {2, 1, 1, 1, 1, 1}},  {5, {2, 1, 2, 2, 1, 2}},  {9, {2, 1, 2, 2, 2, 2}},  {13, {2, 1, 2, 1, 2, 1}},
      {2, {1, 2, 2, 2, 2, 2}},
  };
  for (const auto& c : cases) {
    CGameObjectBase* object = Object(3);
    Effector(object, c.mode, {{0.1f, 1}, {0.2f, 2}});
    Frame(0.1f);  // the start
    EXPECT_EQ(c.frames, Frames(object, 6)) << "mode " << c.mode;
    object->Destroy();
  }
}

TEST_F(CFramesEffectorTest, ALargeStepPassesSeveralKeys) {
  CGameObjectBase* object = Object(20);
  CFramesEffector* effector = Effector(object, 0, {{0.5f, 5}, {1.5f, 0}});
  Frame(0.1f);
  Frame(1.2f);  // 0.5 s up to 5, then three steps of 0.2 s down
  EXPECT_EQ(2, object->GetAnimation()->GetFrame());
  Frame(10.0f);
  EXPECT_EQ(0, object->GetAnimation()->GetFrame());
  EXPECT_TRUE(effector->IsPaused());
}

TEST_F(CFramesEffectorTest, KeysAtTimeZeroNeverHang) {
  for (int mode : {0, 4, 12}) {
    CGameObjectBase* object = Object(20);
    Effector(object, mode, {{0.0f, 10}});
    for (int i = 0; i < 4; ++i) {
      Frame(0.1f);
      EXPECT_EQ(10, object->GetAnimation()->GetFrame()) << mode;
    }
    object->Destroy();
  }
  // Beyond the frame count the key is never stepped onto; at time 0 it is still reached once.
  CGameObjectBase* object = Object(20);
  CFramesEffector* effector = Effector(object, 12, {{0.0f, 25}, {1.0f, 0}});
  Frame(0.1f);
  EXPECT_EQ(5, object->GetAnimation()->GetFrame());
  EXPECT_FALSE(effector->IsPaused());
}

TEST_F(CFramesEffectorTest, KeysAtTheLimitsOfTheFrameRangeAreComputedNotStepped) {
  // Times in binary fractions, so the step counts are exact: a key 2^31 frames away in one
  // second has a step of 2^-31 s, far below what a timer near 0.1 s can subtract.
  const struct {
    const char* what;
    int frames, mode;
    std::vector<std::pair<float, int>> keys;
    std::vector<float> updates;
    int frame;
    bool paused;
  } cases[] = {
      {"backwards from 19 towards INT_MIN", 20, 1, {{1.0f, INT_MIN}}, {0.125f}, 3, false},
      {"2^31 - 2 frames in 1 s, a quarter", INT_MAX, 0, {{1.0f, INT_MAX - 1}}, {0.25f}, 1 << 29, false},
      {"2^31 - 2 frames in 1 s, whole", INT_MAX, 0, {{1.0f, INT_MAX - 1}}, {0.25f, 0.75f}, INT_MAX - 1, true},
      {"a key at INT_MAX beyond 20 frames", 20, 0, {{1.0f, INT_MAX}}, {0.125f}, (1 << 28) % 20, false},
      {"from key 5 towards INT_MIN", 20, 0, {{0.625f, 5}, {1.625f, INT_MIN}}, {0.625f, 0.125f}, 9, false},
      {"INT_MIN and INT_MAX turning", 20, 12, {{1.0f, INT_MIN}, {2.0f, INT_MAX}}, {0.125f}, 4, false},
  };
  for (const auto& c : cases) {
    CGameObjectBase* object = Object(c.frames);
    CFramesEffector* effector = Effector(object, c.mode, c.keys);
    Frame(0);  // the start
    for (float dt : c.updates) Frame(dt);
    EXPECT_EQ(c.frame, object->GetAnimation()->GetFrame()) << c.what;
    EXPECT_EQ(c.paused, effector->IsPaused()) << c.what;
    object->Destroy();
    Frame(0);
  }
}

TEST_F(CFramesEffectorTest, ATrackShorterThanAFrameGoesRoundInOneUpdate) {
  // Frames 0, 1, 2, 1, 0, ... every 2^-11 s: 2^11 + 1 steps later the frame is 1.
  CGameObjectBase* object = Object(3);
  CFramesEffector* effector = Effector(object, 12, {{0x1p-10f, 2}, {0x1p-9f, 0}});
  Frame(0);
  Frame(1.0f + 0x1p-11f);
  EXPECT_EQ(1, object->GetAnimation()->GetFrame());
  // Keys closer than the timer can tell apart: the update still ends.
  CGameObjectBase* tiny = Object(4);
  CFramesEffector* tinyEffector = Effector(tiny, 13, {{1e-30f, 3}, {2e-30f, 0}});
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_FALSE(effector->IsPaused());
  EXPECT_FALSE(tinyEffector->IsPaused());
  EXPECT_TRUE(tiny->GetAnimation()->GetFrame() == 0 || tiny->GetAnimation()->GetFrame() == 3);
}

TEST_F(CFramesEffectorTest, PlayNeedsKeysAndAnAnimatedParent) {
  CGameObjectBase* object = Object(20);
  object->GetAnimation()->SetFrame(4);
  CFramesEffector* loose = Tamberin::CreateFramesEffector();
  loose->SetKey(1, 3);
  EXPECT_FALSE(loose->Play()) << "no parent";
  CFramesEffector* keyless = Tamberin::CreateFramesEffector();
  keyless->AttachToGameObject(object);
  EXPECT_FALSE(keyless->Play()) << "no keys";
  EXPECT_EQ(0, object->GetAnimation()->GetFrame()) << "only the attachment rewound it";

  CGameObjectBase* blank = new CGameObjectBase("blank", nullptr, 0, 0, 0, 0, 1, 1);
  loose->AttachToGameObject(blank);
  EXPECT_EQ(nullptr, loose->GetParent());
  EXPECT_FALSE(loose->Play());
  EXPECT_NE(std::string::npos, Log().find("AttachToGameObject: no animation to drive"));

  // Backwards: attached at the last frame; a later key replaces one at the same time.
  CFramesEffector* back = Tamberin::CreateFramesEffector();
  back->SetMode(CFramesEffector::kBackwards);
  back->AttachToGameObject(object);
  EXPECT_EQ(19, object->GetAnimation()->GetFrame());
  back->SetKey(0.5f, 2);
  back->SetKey(NAN, 9);
  back->SetKey(0.5f, 17);
  back->SetKey(NAN, 3);
  EXPECT_TRUE(back->Play());
  Frame(0);
  EXPECT_EQ((std::vector<int>{19, 18, 17, 17}), Frames(object, 4, 0.25f));
  EXPECT_NE(std::string::npos, Log().find("SetKey: a key time that is not a number is ignored"));
}

TEST_F(CFramesEffectorTest, AnEffectorOutlivingItsObjectDrivesNothing) {
  CGameObjectBase* object = Object(20);
  CFramesEffector* effector = Effector(object, 12, {{0.5f, 5}, {1.5f, 0}});
  effector->Detach();
  object->Destroy();
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_FALSE(effector->IsDestroyed());
}

TEST_F(CFramesEffectorTest, ScriptsDriveAnObjectsFrames) {
  CGameObjectBase* object = Object(20);
  Frame();
  luabind::globals(Tamberin::CScriptManager::Instance()->GetState())["object"] = object;
  RunLua(R"(
    local effector = CreateFramesEffector()
    record(effector:Play())
    effector:AttachToGameObject(object)
    effector:SetMode(0)
    effector:SetKey(0.3, 3)
    record(effector:Play(), effector:Play())
  )");
  Frame(0);  // joins
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 3}), Frames(object, 5));
  EXPECT_EQ((std::vector<std::string>{"false", "true true"}), Recorded());
  EXPECT_TRUE(LuaErrors().empty());
  EXPECT_EQ(3, object->GetAnimation()->GetFrame());
}

}  // namespace
