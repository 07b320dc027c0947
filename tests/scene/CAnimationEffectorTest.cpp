// Key-frame effectors driving a plain parent entity: interpolation and steps, one key per update,
// key preparation and replacement, the end of a track in each mode, and the channel bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "scene/CAnimationEffector.h"

namespace {

using OrrinFramework::CAnimationEffector;
using OrrinFramework::CEntity;
using Keys = std::vector<std::pair<float, float>>;

class CAnimationEffectorTest : public ::testing::Test {
 protected:
  void SetUp() override { effector.AttachTo(&parent); }
  void TearDown() override { effector.Detach(); }

  // The parent's x after each update of dt.
  std::vector<float> Run(int updates, float dt) {
    std::vector<float> xs;
    for (int i = 0; i < updates; ++i) {
      effector.Update(dt);
      xs.push_back(parent.GetX());
    }
    return xs;
  }

  CEntity parent;
  CAnimationEffector effector;
};

TEST_F(CAnimationEffectorTest, InterpolatesOrStepsBetweenKeys) {
  effector.SetKey(CAnimationEffector::kX, 0, 0);
  effector.SetKey(CAnimationEffector::kX, 1, 100);
  effector.Play();
  EXPECT_EQ((std::vector<float>{25, 50, 75, 100}), Run(4, 0.25f));

  effector.SetSmoothMode(CAnimationEffector::kX, false);
  EXPECT_FALSE(effector.IsSmoothMode(CAnimationEffector::kX));
  effector.Play();
  EXPECT_EQ((std::vector<float>{0, 0, 0, 100}), Run(4, 0.25f));
}

TEST_F(CAnimationEffectorTest, InterpolatesOnEachSegmentFromItsOwnKeys) {
  effector.SetKey(CAnimationEffector::kX, 0, 0);
  effector.SetKey(CAnimationEffector::kX, 1, 100);
  effector.SetKey(CAnimationEffector::kX, 2, 0);
  effector.Play();
  EXPECT_EQ((std::vector<float>{25, 50, 75, 100, 75, 50, 25, 0}), Run(8, 0.25f));
}

TEST_F(CAnimationEffectorTest, MovesOneKeyPerUpdateThenEndsPaused) {
  effector.SetKey(CAnimationEffector::kX, 0, 0);
  effector.SetKey(CAnimationEffector::kX, 0.5f, 50);
  effector.SetKey(CAnimationEffector::kX, 1, 100);
  effector.Play();
  EXPECT_FALSE(effector.IsPaused());
  EXPECT_EQ(50, Run(1, 1.0f)[0]);
  EXPECT_FALSE(effector.IsPaused());
  EXPECT_EQ(100, Run(1, 0.1f)[0]);
  EXPECT_TRUE(effector.IsPaused());
}

TEST_F(CAnimationEffectorTest, PreparesKeys) {
  effector.SetKey(CAnimationEffector::kY, 2, 5);
  effector.SetKey(CAnimationEffector::kY, 2, 9);
  EXPECT_EQ((Keys{{2, 9}}), effector.GetKeys(CAnimationEffector::kY));

  // Clipped at 0 on the line between the neighbours, unsorted on entry.
  effector.SetKey(CAnimationEffector::kX, 1, 100);
  effector.SetKey(CAnimationEffector::kX, -1, 0);
  effector.SetKey(CAnimationEffector::kX, -3, 7);
  effector.Play();
  EXPECT_EQ((Keys{{0, 50}, {1, 100}}), effector.GetKeys(CAnimationEffector::kX));
  EXPECT_EQ(50, parent.GetX());

  // A key at 0 drops the ones before it; a track wholly below 0 stays.
  effector.SetKey(CAnimationEffector::kAngle, -1, 1);
  effector.SetKey(CAnimationEffector::kAngle, 0, 2);
  effector.SetKey(CAnimationEffector::kOpacity, -2, 0.5f);
  effector.SetKey(CAnimationEffector::kOpacity, -1, 0.25f);
  effector.Play();
  EXPECT_EQ((Keys{{0, 2}}), effector.GetKeys(CAnimationEffector::kAngle));
  EXPECT_EQ((Keys{{-2, 0.5f}, {-1, 0.25f}}), effector.GetKeys(CAnimationEffector::kOpacity));
}

TEST_F(CAnimationEffectorTest, AKeyOfTheSameTimeIsReplacedWhereverItStands) {
  // The keys set, in order, and the channel's keys after them: a replaced key leaves its place and
  // the new one goes last.
  const struct {
    const char* what;
    Keys set, kept;
  } cases[] = {
      {"the last", {{0, 1}, {1, 2}, {2, 3}, {2, 4}}, {{0, 1}, {1, 2}, {2, 4}}},
      {"the first", {{0, 1}, {1, 2}, {2, 3}, {0, 5}}, {{1, 2}, {2, 3}, {0, 5}}},
      {"one in the middle, twice", {{0, 1}, {1, 2}, {2, 3}, {1, 6}, {1, 7}}, {{0, 1}, {2, 3}, {1, 7}}},
      {"0 by -0", {{0, 1}, {1, 2}, {-0.0f, 8}}, {{1, 2}, {-0.0f, 8}}},
  };
  for (const auto& c : cases) {
    effector.EraseAllKeys();
    for (auto [time, value] : c.set) effector.SetKey(CAnimationEffector::kX, time, value);
    EXPECT_EQ(c.kept, effector.GetKeys(CAnimationEffector::kX)) << c.what;
  }
  // Clipping at 0 turns (-1, 0) into (0, 50): a later key at 0 replaces it.
  effector.EraseAllKeys();
  effector.SetKey(CAnimationEffector::kX, 1, 100);
  effector.SetKey(CAnimationEffector::kX, -1, 0);
  effector.Play();
  effector.SetKey(CAnimationEffector::kX, 0, 9);
  EXPECT_EQ((Keys{{1, 100}, {0, 9}}), effector.GetKeys(CAnimationEffector::kX));
  // Times that are not a number never equal one another: each stays.
  effector.EraseAllKeys();
  effector.SetKey(CAnimationEffector::kY, NAN, 1);
  effector.SetKey(CAnimationEffector::kY, NAN, 2);
  EXPECT_EQ(2u, effector.GetKeys(CAnimationEffector::kY).size());
  // Replaced while the track plays, a key leaves its place at once: the segment being played now
  // runs to the key after it.
  effector.EraseAllKeys();
  for (auto [time, value] : Keys{{0, 0}, {1, 100}, {2, 0}}) effector.SetKey(CAnimationEffector::kX, time, value);
  effector.Play();
  effector.Update(0.5f);
  effector.SetKey(CAnimationEffector::kX, 1, 200);
  EXPECT_EQ(0, Run(1, 0.5f)[0]);
  // Nor is a replaced key counted at the end: going backwards, the track starts at the new key.
  effector.EraseAllKeys();
  for (auto [time, value] : Keys{{0, 0}, {2, 100}, {2, 50}}) effector.SetKey(CAnimationEffector::kX, time, value);
  effector.SetToFinish();
  effector.SetMode(CAnimationEffector::kBackwards);
  effector.Resume();
  EXPECT_EQ(37.5f, Run(1, 0.5f)[0]);
}

TEST_F(CAnimationEffectorTest, ManyKeysSetTwiceAreReplacedAsCheaplyAsTheyAreSet) {
  // Set again in the order made, each key replaces one far from the back of the channel; keys whose
  // times are not a number never meet one another.
  constexpr int kMany = 1 << 18;
  const struct {
    const char* what;
    float (*time)(int);
    size_t kept;
  } cases[] = {
      {"times in order", [](int i) { return float(i); }, kMany},
      {"times that are not a number", [](int) { return float(NAN); }, 2 * kMany},
  };
  for (const auto& c : cases) {
    effector.EraseAllKeys();
    for (int round : {1, 2})
      for (int i = 0; i < kMany; ++i) effector.SetKey(CAnimationEffector::kY, c.time(i), float(round * i));
    const Keys keys = effector.GetKeys(CAnimationEffector::kY);
    ASSERT_EQ(c.kept, keys.size()) << c.what;
    EXPECT_EQ(float(2 * (kMany - 1)), keys.back().second) << c.what;
  }
}

TEST_F(CAnimationEffectorTest, KeysReplacedInAnyOrderStandAsIfTheOldWasErasedAndTheNewSetLast) {
  // Times on 16 places in a mixed order.
  std::vector<float> mixed;
  for (unsigned i = 0, r = 1; i < 300; ++i) {
    r = r * 1103515245u + 12345u;
    mixed.push_back(float(r >> 16 & 15u));
  }
  const struct {
    const char* what;
    std::vector<float> times;
  } cases[] = {
      {"in order, twice", {0, 1, 2, 3, 0, 1, 2, 3}},
      {"backwards, twice", {3, 2, 1, 0, 3, 2, 1, 0}},
      {"in order, then backwards", {0, 1, 2, 3, 3, 2, 1, 0}},
      {"mixed", {0, 2, 4, 1, 3, 3, 1, 4, 2, 0, 2, 2}},
      {"one time over and over", {5, 5, 5, 5, 5, 5, 5}},
      {"300 keys on 16 times", mixed},
  };
  for (const auto& c : cases) {
    effector.EraseAllKeys();
    // The channel that erases the key of the same time and sets the new one last.
    Keys model;
    float turn = 0;
    // Set, then read at the end; set again onto the keys Play sorted, reading the track's start
    // after each key.
    for (const bool readEach : {false, true}) {
      for (float time : c.times) {
        const std::pair key{time, turn++};
        effector.SetKey(CAnimationEffector::kX, key.first, key.second);
        const auto same = std::find_if(model.begin(), model.end(), [&](const auto& k) { return k.first == time; });
        if (same != model.end()) model.erase(same);
        model.push_back(key);
        if (!readEach) continue;
        effector.SetToStart();
        EXPECT_EQ(model.front().second, parent.GetX()) << c.what;
      }
      EXPECT_EQ(model, effector.GetKeys(CAnimationEffector::kX)) << c.what << (readEach ? ", set again" : "");
      effector.Play();
      std::sort(model.begin(), model.end());
      EXPECT_EQ(model, effector.GetKeys(CAnimationEffector::kX)) << c.what << ", played";
    }
  }
}

TEST_F(CAnimationEffectorTest, LoopRestartsAtExactlyZero) {
  effector.SetKey(CAnimationEffector::kX, 0, 10);
  effector.SetKey(CAnimationEffector::kX, 1, 20);
  effector.SetMode(CAnimationEffector::kLoop);
  effector.Play();
  Run(3, 0.4f);
  EXPECT_EQ(0.0f, effector.GetCurrentTime());
  EXPECT_EQ(10, parent.GetX());
  EXPECT_FALSE(effector.IsPaused());
}

TEST_F(CAnimationEffectorTest, BackAndForthTurnsWithModesNineAndEight) {
  effector.SetKey(CAnimationEffector::kScale, 0, 1);
  effector.SetKey(CAnimationEffector::kScale, 1, 3);
  effector.SetMode(CAnimationEffector::kBackAndForth | CAnimationEffector::kLoop);
  effector.Play();
  Run(3, 0.4f);
  EXPECT_EQ(9, effector.GetMode());
  EXPECT_EQ(1.0f, effector.GetCurrentTime());
  EXPECT_EQ(3, parent.GetScaleX());
  effector.Update(0.4f);
  EXPECT_FLOAT_EQ(2.2f, parent.GetScaleY());
  Run(2, 0.4f);
  EXPECT_EQ(8, effector.GetMode());
  EXPECT_EQ(1, parent.GetScaleX());
}

TEST_F(CAnimationEffectorTest, BackwardsPlayStartsAtTheEnd) {
  effector.SetKey(CAnimationEffector::kOpacity, 0, 0);
  effector.SetKey(CAnimationEffector::kOpacity, 1, 1);
  effector.SetMode(CAnimationEffector::kBackwards);
  effector.Play();
  EXPECT_EQ(1, parent.GetOpacity());
  effector.Update(0.25f);
  EXPECT_EQ(0.75f, parent.GetOpacity());
  Run(4, 0.25f);
  EXPECT_EQ(0, parent.GetOpacity());
  EXPECT_TRUE(effector.IsPaused());
}

TEST_F(CAnimationEffectorTest, ResumeGoesOnFromWhereTheTrackStood) {
  effector.SetKey(CAnimationEffector::kX, 0, 0);
  effector.SetKey(CAnimationEffector::kX, 1, 100);
  effector.SetKey(CAnimationEffector::kX, 2, 0);
  effector.Play();
  Run(6, 0.25f);
  effector.Stop();
  effector.Resume();
  EXPECT_FALSE(effector.IsPaused());
  EXPECT_EQ(1.5f, effector.GetCurrentTime());
  EXPECT_FLOAT_EQ(40, Run(1, 0.1f)[0]) << "time 1.6 on the second segment: time and key index kept";
}

TEST_F(CAnimationEffectorTest, EraseAllKeysStartsEveryChannelAfreshButKeepsTheDuration) {
  effector.SetKey(CAnimationEffector::kX, 0, 0);
  effector.SetKey(CAnimationEffector::kX, 1, 100);
  effector.SetKey(CAnimationEffector::kOpacity, 2, 0.5f);
  effector.Play();
  Run(6, 0.25f);
  effector.EraseAllKeys();
  for (int channel = 1; channel <= 7; ++channel) EXPECT_TRUE(effector.GetKeys(channel).empty()) << channel;
  EXPECT_EQ(2, effector.GetAnimationTime());
  effector.SetKey(CAnimationEffector::kX, 0, 10);
  effector.SetKey(CAnimationEffector::kX, 4, 50);
  effector.SetCurrentTime(1);
  effector.Resume();
  EXPECT_EQ(30, Run(1, 1.0f)[0]) << "the new track is met from its first key";
}

TEST_F(CAnimationEffectorTest, SetToStartAndSetToFinishPlaceEveryChannelAndPause) {
  effector.SetKey(CAnimationEffector::kX, 0, 10);
  effector.SetKey(CAnimationEffector::kX, 1, 100);
  effector.SetKey(CAnimationEffector::kX, 2, 30);
  effector.SetKey(CAnimationEffector::kOpacity, 0.5f, 0.2f);
  effector.SetKey(CAnimationEffector::kOpacity, 1.5f, 0.8f);
  effector.Play();
  Run(3, 0.25f);

  effector.SetToFinish();
  EXPECT_TRUE(effector.IsPaused());
  EXPECT_EQ(2, effector.GetCurrentTime());
  EXPECT_EQ((std::pair{30.0f, 0.8f}), (std::pair{parent.GetX(), parent.GetOpacity()}));
  effector.SetMode(CAnimationEffector::kBackwards);
  effector.Resume();
  EXPECT_EQ(47.5f, Run(1, 0.25f)[0]) << "going backwards, x meets its last key first";

  effector.SetToStart();
  EXPECT_TRUE(effector.IsPaused());
  EXPECT_EQ(0, effector.GetCurrentTime());
  EXPECT_EQ((std::pair{10.0f, 0.2f}), (std::pair{parent.GetX(), parent.GetOpacity()}));
  effector.SetMode(CAnimationEffector::kOnce);
  effector.Resume();
  EXPECT_EQ(32.5f, Run(1, 0.25f)[0]) << "going forwards, x meets its first key first";
}

TEST_F(CAnimationEffectorTest, ChannelsOutsideTheRangeAreIgnored) {
  for (int channel : {0, 8}) {
    effector.SetKey(channel, 1, 5);
    effector.SetSmoothMode(channel, true);
    EXPECT_FALSE(effector.IsSmoothMode(channel));
  }
  EXPECT_EQ(0, effector.GetAnimationTime());
}

TEST(CAnimationEffectorAlone, PlayWithoutParentStaysPaused) {
  CAnimationEffector effector;
  effector.SetKey(CAnimationEffector::kX, 1, 5);
  effector.Play();
  effector.Update(0.5f);
  EXPECT_TRUE(effector.IsPaused());
  EXPECT_EQ(0, effector.GetCurrentTime());
  EXPECT_FALSE(effector.IsVisible());
  EXPECT_TRUE(effector.IsActive());
}

}  // namespace
