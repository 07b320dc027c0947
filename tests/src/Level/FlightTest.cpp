// Found objects on their way to the panel, in fixed steps of 0.05 s: when the level hears of the
// last find, the arrivals and the end; the count on the task line; the pulse and the path; a
// screen on top of the level freezing the flight.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "scene/CAnimationEffector.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Level/CPanel.h"
#include "src/Level/CPlayField.h"

namespace {

using Lines = std::vector<std::string>;
using OrrinFramework::CAnimationEffector;

// Every frame advances time by this fixed step, so arrival times can be counted in steps.
constexpr float kStep = 0.05f;

class FlightTest : public testsupport::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // A fixed seed makes the random part of each flight, and with it the step counts below, the
    // same on every run.
    vela->Random_SetSeed(7);
    MakeLevel("local cups = CTask('TASK_CUP', 'TASK_CUPS') cups:AddObject('cup1') cups:AddObject('cup2') "
              "level:AddTask(cups)");
    cup1 = Object("cup1", 200, 200, 1);
    cup2 = Object("cup2", 400, 200, 1);
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Frame(kStep);
  }
  std::string LineText() const {
    // Reads the first child of panel part 0 as the task line. It returns an empty string when that
    // child is not text.
    auto* line = dynamic_cast<OrrinFramework::CTextEntity*>(level->GetPanel()->GetPanel(0)->GetChildren().at(0));
    return line ? line->GetText() : "";
  }
  // Returns the index-th CAnimationEffector child of the object, or nullptr if there is none.
  static CAnimationEffector* Effector(CGameObject* object, int index = 0) {
    int seen = 0;
    for (OrrinFramework::CEntity* child : object->GetChildren())
      if (auto* effector = dynamic_cast<CAnimationEffector*>(child); effector && seen++ == index) return effector;
    return nullptr;
  }

  CGameObject* cup1 = nullptr;
  CGameObject* cup2 = nullptr;
};

TEST_F(FlightTest, TheLastFindIsToldAtOnceAndTheEndOnlyAfterTheLastArrival) {
  EXPECT_EQ("2 cups", LineText());
  level->GetPlayField()->OnObjectFound(cup1);
  EXPECT_EQ("2 cups", LineText()) << "a flying object still counts";
  Steps(10);  // 0.5 s
  level->GetPlayField()->OnObjectFound(cup2);
  EXPECT_EQ((Lines{"OnLastItemFound cup2"}), Heard({"OnLastItemFound", "OnAllItemsFound", "OnObjectReach"}));
  // The timer runs an action in the frame after its delay is used up: cup1 arrives after 38 or 39
  // steps, cup2 10 steps later.
  Steps(29);
  EXPECT_EQ((Lines{"OnLastItemFound cup2", "OnObjectReachPanel cup1"}),
            Heard({"OnLastItemFound", "OnAllItemsFound", "OnObjectReach"}));
  EXPECT_EQ("Cup", LineText()) << "the count drops on arrival";
  EXPECT_EQ(1, level->GetFlightsInProgress());
  Steps(10);
  EXPECT_EQ((Lines{"OnLastItemFound cup2", "OnObjectReachPanel cup1", "OnObjectReachPanel cup2",
                   "OnAllItemsFound"}),
            Heard({"OnLastItemFound", "OnAllItemsFound", "OnObjectReach"}));
  EXPECT_EQ(0, level->GetFlightsInProgress());
  EXPECT_EQ(1, LogEntries("Object added to panel: cup1"));
  // After arriving, cup1 is parented to the field again, but the field no longer finds it by name.
  EXPECT_EQ(level->GetPlayField(), cup1->GetParent()) << "back on the field, but not by name";
  EXPECT_FALSE(level->GetPlayField()->HasObject("cup1"));
}

TEST_F(FlightTest, ThePulseAndThePath) {
  cup1->SetScaleX(0.5f);
  cup1->SetScaleY(0.8f);
  const velaVector start(cup1->GetScrX(), cup1->GetScrY());
  const velaVector target = level->GetPanel()->GetTaskTextPos("TASK_CUP");
  level->GetPlayField()->OnObjectFound(cup1);
  CAnimationEffector* effector = Effector(cup1);
  ASSERT_NE(nullptr, effector);
  std::vector<std::pair<float, float>> pulse;
  for (const auto& key : effector->GetKeys(CAnimationEffector::kScale)) pulse.push_back(key);
  // The scale starts at 0.8, which equals the cup's ScaleY. It pulses to 1.2 and back twice, then
  // shrinks to 0.24, which is 0.3 of 0.8, at 1.85 s.
  const std::vector<std::pair<float, float>> expected = {{0.0f, 0.8f},  {0.3f, 1.2f},  {0.6f, 0.8f},
                                                         {0.9f, 1.2f}, {1.1f, 0.8f}, {1.85f, 0.24f}};
  ASSERT_EQ(expected.size(), pulse.size());
  for (size_t i = 0; i < pulse.size(); ++i) {
    EXPECT_FLOAT_EQ(expected[i].first, pulse[i].first);
    EXPECT_FLOAT_EQ(expected[i].second, pulse[i].second);
  }
  const auto xs = effector->GetKeys(CAnimationEffector::kX);
  const auto ys = effector->GetKeys(CAnimationEffector::kY);
  // The path has 21 keys between 1.1 s and 1.85 s, so it begins when the pulse ends. It runs from
  // the cup's screen position to the task text position.
  ASSERT_EQ(21u, xs.size());
  EXPECT_FLOAT_EQ(1.1f, xs.front().first);
  EXPECT_FLOAT_EQ(1.85f, xs.back().first);
  EXPECT_NEAR(start.x, xs.front().second, 0.01f);
  EXPECT_NEAR(start.y, ys.front().second, 0.01f);
  EXPECT_NEAR(target.x, xs.back().second, 0.01f);
  EXPECT_NEAR(target.y, ys.back().second, 0.01f);
  // While it flies, the cup is drawn on the layer of the panel's CenterLeft part.
  EXPECT_EQ(level->GetPanel()->GetObject("HOPanelCenterLeft")->GetLayer(), cup1->GetLayer());
}

TEST_F(FlightTest, TheSecondControlPointLiesAboveTheTarget) {
  // The curve at u = 1/2 is (S + 3 C1 + 3 C2 + T) / 8: with S, C1 and T known, C2 follows.
  for (auto [cup, seed] : {std::pair{cup1, 3}, std::pair{cup2, 11}}) {
    // The same seed is set before the three draws and again before the find. The flight therefore
    // draws the same a, b and c.
    vela->Random_SetSeed(seed);
    const float a = vela->Random_NextFloat(-256, 256);
    const float b = vela->Random_NextFloat(-256, 256);
    const float c = vela->Random_NextFloat(-256, 256);
    vela->Random_SetSeed(seed);
    const velaVector s(cup->GetScrX(), cup->GetScrY());
    const velaVector t = level->GetPanel()->GetTaskTextPos("TASK_CUP");
    level->GetPlayField()->OnObjectFound(cup);
    const auto xs = Effector(cup)->GetKeys(CAnimationEffector::kX);
    const auto ys = Effector(cup)->GetKeys(CAnimationEffector::kY);
    ASSERT_EQ(21u, xs.size());
    // xs[10] is the middle of the 21 keys. Solving the midpoint formula for C2 with C1 = S + (c,
    // b) gives C2 = T + (a, -200).
    const float c2x = (8 * xs[10].second - s.x - 3 * (s.x + c) - t.x) / 3;
    const float c2y = (8 * ys[10].second - s.y - 3 * (s.y + b) - t.y) / 3;
    EXPECT_NEAR(t.x + a, c2x, 0.01f) << seed;
    // The x offset of C2 stays within the ±256 drawing range.
    EXPECT_LE(std::fabs(c2x - t.x), 256.0f);
    EXPECT_NEAR(t.y - 200.0f, c2y, 0.01f) << seed;
  }
}

TEST_F(FlightTest, AScreenOnTopDelaysTheArrivalByItsTime) {
  level->GetPlayField()->OnObjectFound(cup1);
  Steps(10);
  // While another screen is current, the flight does not advance.
  auto* other = new Tamberin::CScreenEx("other");
  Tamberin::CGameManager::GetInstance()->SetCurrentScreen(other);
  Steps(40);  // 2 s on top
  EXPECT_TRUE(Heard({"OnObjectReach"}).empty());
  other->Destroy();
  // Two zero-length frames let the level become current again without adding flight time.
  Frame(0.0f);
  Frame(0.0f);
  ASSERT_EQ(level, Tamberin::CGameManager::GetInstance()->GetCurrentScreen());
  // 10 + 26 steps of level time give no arrival, and 3 more bring it. This matches the 38 or 39
  // steps from the first test, so the 2 s spent under the other screen are not counted.
  Steps(26);
  EXPECT_TRUE(Heard({"OnObjectReach"}).empty());
  Steps(3);
  EXPECT_EQ((Lines{"OnObjectReachPanel cup1"}), Heard({"OnObjectReach"}));
}

TEST_F(FlightTest, AnObjectDeletedOnItsWayStillArrivesInTheCount) {
  level->GetPlayField()->OnObjectFound(cup1);
  level->GetPlayField()->OnObjectFound(cup2);
  Steps(10);
  // cup1 is destroyed after 0.5 s of its flight.
  cup1->Destroy();
  Steps(40);
  // The destroyed cup never reports its arrival. Still, the flights drop to zero and
  // OnAllItemsFound is heard, so it is counted as arrived.
  EXPECT_EQ((Lines{"OnObjectReachPanel cup2", "OnAllItemsFound"}), Heard({"OnObjectReach", "OnAllItems"}));
  EXPECT_EQ(0, level->GetFlightsInProgress());
  EXPECT_EQ("Cup", LineText());
}

TEST_F(FlightTest, ALevelThatGoesTakesItsFlyingObjectsAlong) {
  level->GetPlayField()->OnObjectFound(cup1);
  // A weak reference to cup1's lifeline shows whether the flying cup is deleted together with the
  // level.
  const std::weak_ptr<const void> life = cup1->GetLifeline().Watch();
  level->DestroySelf();
  Frame();
  Frame();
  EXPECT_TRUE(life.expired());
  // Clears the fixture's pointer to the destroyed level.
  level = nullptr;
}

}  // namespace
