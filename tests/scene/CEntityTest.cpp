// An entity's own logic, with no engine around: values composed up the parent chain, screen
// setters working back, change notices, flags and the tree.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "scene/CEntity.h"

namespace {

using OrrinFramework::CCountBase;
using OrrinFramework::CEntity;

// Counts the change notices that reach it.
class Listener : public CEntity {
 public:
  // Each override counts the notice and then calls the base version, so whatever CEntity does with
  // the notice still runs.
  void OnPositionChanged() override {
    ++moves;
    CEntity::OnPositionChanged();
  }
  void OnScaleChanged() override {
    ++scalings;
    CEntity::OnScaleChanged();
  }
  int moves = 0;
  int scalings = 0;
};

// Reports itself as an effector, which is what DestroyEffectors selects on.
class Effector : public CEntity {
 public:
  bool IsEffector() const override { return true; }
};

// grandparent <- parent <- child
struct Chain {
  // Members are built in declaration order (grandparent, parent, child) and destroyed child first,
  // so each link joins entities that already exist.
  Chain() {
    parent.AttachTo(&grandparent);
    child.AttachTo(&parent);
  }
  Listener grandparent, parent, child;
};

// Screen z adds up (1 + 2 − 4 = −1) and opacity multiplies (0.5 × 0.5 × 0.8 = 0.2).
TEST(CEntityTest, ScreenValuesComposeUpAThreeLevelChain) {
  Chain c;
  c.grandparent.SetXY(100, 50);
  c.grandparent.SetScale(2);
  c.grandparent.SetZ(1);
  c.grandparent.SetOpacity(0.5f);
  c.parent.SetXY(10, 5);
  c.parent.SetAngle(float(M_PI / 2));
  c.parent.SetScaleY(3);
  c.parent.SetZ(2);
  c.parent.SetOpacity(0.5f);
  c.child.SetXY(4, 2);
  c.child.SetAngle(0.25f);
  c.child.SetZ(-4);
  c.child.SetOpacity(0.8f);
  c.child.SetScaleX(0.5f);

  // The parent sits at 100 + 10*2, 50 + 5*2 with screen angle pi/2 and screen scale (2, 6): the
  // child's x runs along the screen's y axis and its y against the screen's x axis.
  EXPECT_NEAR(120.0f, c.parent.GetScrX(), 1e-4f);
  EXPECT_NEAR(60.0f, c.parent.GetScrY(), 1e-4f);
  // Child (4, 2) under the turned parent: 4 × 2 lands on screen y (60 + 8) and 2 × 6 comes off
  // screen x (120 − 12). The unrotated getters add them straight: 128, 72.
  EXPECT_NEAR(120.0f - 2 * 6, c.child.GetScrX(), 1e-4f);
  EXPECT_NEAR(60.0f + 4 * 2, c.child.GetScrY(), 1e-4f);
  EXPECT_NEAR(120.0f + 4 * 2, c.child.GetScrXUnrotated(), 1e-4f);
  EXPECT_NEAR(60.0f + 2 * 6, c.child.GetScrYUnrotated(), 1e-4f);
  EXPECT_FLOAT_EQ(float(M_PI / 2) + 0.25f, c.child.GetScrAngle());
  EXPECT_FLOAT_EQ(-1.0f, c.child.GetScrZ());
  EXPECT_FLOAT_EQ(0.2f, c.child.GetScrOpacity());
  // Screen scale x is 0.5 × 2 = 1 and y is 1 × 6 = 6; GetScrScale gives the larger, 6.
  EXPECT_FLOAT_EQ(1.0f, c.child.GetScrScaleX());
  EXPECT_FLOAT_EQ(6.0f, c.child.GetScrScaleY());
  EXPECT_FLOAT_EQ(6.0f, c.child.GetScrScale());
  EXPECT_FLOAT_EQ(1.0f, c.child.GetScale()) << "the larger of the child's own scales";
}

// Turned by pi/2 and scaled by 2, the child's x of 10 becomes 20 along screen y: (100, 70).
TEST(CEntityTest, APositionTurnedAndScaledByItsParent) {
  CEntity parent, child;
  child.AttachTo(&parent);
  parent.SetXY(100, 50);
  parent.SetAngle(float(M_PI / 2));
  parent.SetScale(2);
  child.SetXY(10, 0);
  EXPECT_NEAR(100.0f, child.GetScrX(), 1e-4f);
  EXPECT_NEAR(70.0f, child.GetScrY(), 1e-4f);
}

// A zero layer means "take the parent's": the child's value wins if non-zero, else the nearest
// non-zero ancestor's, and 0 when every layer is zero.
TEST(CEntityTest, LayerIsTheFirstNonZeroGoingUp) {
  struct Case {
    float grandparent, parent, child, expected;
  };
  for (const Case& k : {Case{5, 0, 0, 5}, Case{0, 0, 0, 0}, Case{5, 2, 0, 2}, Case{5, 2, 7, 7}, Case{0, 3, 0, 3}}) {
    Chain c;
    c.grandparent.SetLayer(k.grandparent);
    c.parent.SetLayer(k.parent);
    c.child.SetLayer(k.child);
    EXPECT_EQ(k.expected, c.child.GetLayer()) << k.grandparent << " " << k.parent << " " << k.child;
  }
}

// With unit scales and no angles, each screen setter inverts its getter exactly, so EXPECT_EQ is
// used and no tolerance. An entity with no parent stores screen values as its own.
TEST(CEntityTest, ScreenSettersUndoTheGettersUnderAnUnscaledUnturnedChain) {
  Chain c;
  c.grandparent.SetXY(100, 50);
  c.grandparent.SetZ(3);
  c.parent.SetXY(-30, 12.5f);
  c.parent.SetZ(-1);
  for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {130.0f, 80.0f}, {-7.25f, 1000.5f}}) {
    c.child.SetScrX(x);
    c.child.SetScrY(y);
    EXPECT_EQ(x, c.child.GetScrX());
    EXPECT_EQ(y, c.child.GetScrY());
    // Resets the local position so that SetScrXY is checked from a start other than the one
    // SetScrX/SetScrY left.
    c.child.SetXY(1, 1);
    c.child.SetScrXY(x, y);
    EXPECT_EQ(x, c.child.GetScrX());
    EXPECT_EQ(y, c.child.GetScrY());
    c.child.SetScrZ(y);
    EXPECT_EQ(y, c.child.GetScrZ());
  }
  CEntity root;
  root.SetScrXY(4, 5);
  root.SetScrZ(6);
  EXPECT_EQ(4.0f, root.GetX());
  EXPECT_EQ(5.0f, root.GetY());
  EXPECT_EQ(6.0f, root.GetZ());
}

// SetScrX(130) gives (130 − 100) / 2 = 15. SetScrXY(130, 80) gives 130/2 − 2×100 = −135 and 80/2 −
// 2×50 = −60. Screen scales are divided by the parent's 4: 2 → 0.5, 8 → 2.
TEST(CEntityTest, ScreenSettersUseTheParentsOwnScale) {
  CEntity parent, child;
  child.AttachTo(&parent);
  parent.SetXY(100, 50);
  parent.SetScale(2);
  child.SetScrX(130);
  EXPECT_EQ(15.0f, child.GetX());
  child.SetScrXY(130, 80);
  EXPECT_EQ(65.0f - 200.0f, child.GetX());
  EXPECT_EQ(40.0f - 100.0f, child.GetY());

  parent.SetScale(4);
  child.SetScrScaleX(2);
  child.SetScrScaleY(8);
  EXPECT_EQ(0.5f, child.GetScaleX());
  EXPECT_EQ(2.0f, child.GetScaleY());
}

// x uses the parent's 2 and y its 4: (130 − 100)/2 = 15 and (80 − 50)/4 = 7.5. SetScrXY gives
// 130/2 − 2×100 and 80/4 − 4×50. Scale 8 becomes 4 and 2.
TEST(CEntityTest, ScreenSettersTakeEachAxisFromItsOwnParentScale) {
  CEntity parent, child;
  child.AttachTo(&parent);
  parent.SetXY(100, 50);
  parent.SetScaleX(2);
  parent.SetScaleY(4);
  child.SetScrX(130);
  child.SetScrY(80);
  EXPECT_EQ((std::pair{15.0f, 7.5f}), (std::pair{child.GetX(), child.GetY()}));
  child.SetScrXY(130, 80);
  EXPECT_EQ((std::pair{65.0f - 200.0f, 20.0f - 200.0f}), (std::pair{child.GetX(), child.GetY()}));
  child.SetScrScaleX(8);
  child.SetScrScaleY(8);
  EXPECT_EQ((std::pair{4.0f, 2.0f}), (std::pair{child.GetScaleX(), child.GetScaleY()}));
}

// Each setter is applied to the grandparent of a fresh chain, and all three listeners must get the
// same count. Position setters, SetScrZ included, send one move; scale setters send one scaling;
// SetZ, SetAngle, SetOpacity and SetLayer send none.
TEST(CEntityTest, PositionAndScaleSettersNotifyTheWholeSubtree) {
  struct Case {
    const char* what;
    void (*set)(CEntity&);
    int moves, scalings;
  };
  const Case cases[] = {
      {"SetX", [](CEntity& e) { e.SetX(1); }, 1, 0},
      {"SetY", [](CEntity& e) { e.SetY(1); }, 1, 0},
      {"SetXY", [](CEntity& e) { e.SetXY(1, 2); }, 1, 0},
      {"SetScrX", [](CEntity& e) { e.SetScrX(1); }, 1, 0},
      {"SetScrY", [](CEntity& e) { e.SetScrY(1); }, 1, 0},
      {"SetScrXY", [](CEntity& e) { e.SetScrXY(1, 2); }, 1, 0},
      {"SetScrZ", [](CEntity& e) { e.SetScrZ(1); }, 1, 0},
      {"SetScale", [](CEntity& e) { e.SetScale(2); }, 0, 1},
      {"SetScaleX", [](CEntity& e) { e.SetScaleX(2); }, 0, 1},
      {"SetScaleY", [](CEntity& e) { e.SetScaleY(2); }, 0, 1},
      {"SetScrScaleX", [](CEntity& e) { e.SetScrScaleX(2); }, 0, 1},
      {"SetScrScaleY", [](CEntity& e) { e.SetScrScaleY(2); }, 0, 1},
      {"SetScrScale", [](CEntity& e) { e.SetScrScale(2); }, 0, 1},
      {"SetZ", [](CEntity& e) { e.SetZ(1); }, 0, 0},
      {"SetAngle", [](CEntity& e) { e.SetAngle(1); }, 0, 0},
      {"SetOpacity", [](CEntity& e) { e.SetOpacity(0.5f); }, 0, 0},
      {"SetLayer", [](CEntity& e) { e.SetLayer(2); }, 0, 0},
  };
  for (const Case& k : cases) {
    Chain c;
    k.set(c.grandparent);
    for (const Listener* e : {&c.grandparent, &c.parent, &c.child}) {
      EXPECT_EQ(k.moves, e->moves) << k.what;
      EXPECT_EQ(k.scalings, e->scalings) << k.what;
    }
  }
}

// The value is set to 0.5 first so that a stored 0 or 1 shows a clamp took place. NaN of either
// sign stores 0, and infinities clamp to 1 or 0.
TEST(CEntityTest, OpacityIsClampedToOneAndZeroAndNotANumberIsZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
  const std::pair<float, float> cases[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f},      {nan, 0.0f},
                                           {-nan, 0.0f}, {infinity, 1.0f}, {-infinity, 0.0f}};
  for (const auto& [given, stored] : cases) {
    SCOPED_TRACE(given);
    CEntity e;
    e.SetOpacity(0.5f);
    e.SetOpacity(given);
    EXPECT_EQ(stored, e.GetOpacity());
    e.SetOpacity(0.5f);
    e.SetScrOpacity(given);
    EXPECT_EQ(stored, e.GetOpacity()) << "the screen setter without a parent";
  }
}

// With parent opacity 0.5, the own value is given / parent: 0.25 → 0.5, and 1.0 → 2.0, left above
// 1. With a parent of 0 or 1e-40, the given value is stored as is, so the screen value is the
// parent's.
TEST(CEntityTest, TheScreenOpacityIsSetThroughTheParentsUnlessThatIsZero) {
  struct Case {
    float parent, given, own, screen;
  };
  const Case cases[] = {{0.5f, 0.25f, 0.5f, 0.25f},
                        {0.5f, 1.0f, 2.0f, 1.0f},
                        {0.5f, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f},
                        {0.0f, 0.0f, 0.0f, 0.0f},
                        {0.0f, 0.75f, 0.75f, 0.0f},
                        {1e-40f, 1.0f, 1.0f, 1e-40f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.parent) + " " + std::to_string(c.given));
    CEntity parent, child;
    child.AttachTo(&parent);
    parent.SetOpacity(c.parent);
    child.SetScrOpacity(c.given);
    EXPECT_EQ(c.own, child.GetOpacity());
    EXPECT_EQ(c.screen, child.GetScrOpacity());
  }
}

// Hide and Stop on the parent make the child hidden and paused; the grandparent is untouched. The
// child's own SetVisible(false) and SetActive(false) turn off visible and running without making
// it hidden.
TEST(CEntityTest, HiddenAndPausedHoldForTheWholeSubtree) {
  Chain c;
  EXPECT_TRUE(c.child.IsVisible());
  EXPECT_TRUE(c.child.IsRunning());
  c.parent.Hide();
  c.parent.Stop();
  EXPECT_TRUE(c.child.IsHidden());
  EXPECT_TRUE(c.child.IsPaused());
  EXPECT_FALSE(c.child.IsVisible());
  EXPECT_FALSE(c.child.IsRunning());
  EXPECT_FALSE(c.grandparent.IsHidden());
  c.parent.Show();
  c.parent.Go();
  EXPECT_TRUE(c.child.IsVisible());
  EXPECT_TRUE(c.child.IsRunning());
  c.child.SetVisible(false);
  c.child.SetActive(false);
  EXPECT_FALSE(c.child.IsVisible());
  EXPECT_FALSE(c.child.IsRunning());
  EXPECT_FALSE(c.child.IsHidden()) << "invisible is not hidden";
}

// AttachTo(nullptr) keeps the current parent. Attaching to the same parent again moves the entity
// to the end of the children. Detach clears both sides of the link.
TEST(CEntityTest, AttachingAppendsAndDetachingLeavesNoTrace) {
  CEntity parent, a, b;
  a.AttachTo(&parent);
  b.AttachTo(&parent);
  a.AttachTo(nullptr);
  EXPECT_EQ(&parent, a.GetParent()) << "a null parent changes nothing";
  a.AttachTo(&parent);
  EXPECT_EQ((std::vector<CEntity*>{&b, &a}), parent.GetChildren()) << "attaching again moves to the end";
  b.Detach();
  EXPECT_EQ(nullptr, b.GetParent());
  EXPECT_EQ((std::vector<CEntity*>{&a}), parent.GetChildren());
  EXPECT_TRUE(parent.HasChilds());
  a.Detach();
  EXPECT_FALSE(parent.HasChilds());
}

// The names are joined with dots from the root down; the root's full name is just its own.
TEST(CEntityTest, FullNamesJoinTheChainWithDots) {
  Chain c;
  c.grandparent.SetName("screen");
  c.parent.SetName("panel");
  c.child.SetName("button");
  EXPECT_EQ("screen.panel.button", c.child.GetFullName());
  EXPECT_EQ("screen", c.grandparent.GetFullName());
}

// Destroy only marks the entity and its subtree as destroyed; every parent link is kept.
TEST(CEntityTest, DestroyMarksTheSubtreeAndLeavesTheTreeAlone) {
  Chain c;
  c.parent.Destroy();
  EXPECT_TRUE(c.parent.IsDestroyed());
  EXPECT_TRUE(c.child.IsDestroyed());
  EXPECT_FALSE(c.child.IsAlive());
  EXPECT_FALSE(c.grandparent.IsDestroyed());
  EXPECT_EQ(&c.parent, c.child.GetParent());
  EXPECT_EQ(&c.grandparent, c.parent.GetParent());
}

// DestroyEffectors destroys and detaches only the effector children, together with their subtrees
// (grandchild under first). DestroyChildren then does the same to the rest, but not to the parent
// itself.
TEST(CEntityTest, DestroyChildrenAndDestroyEffectorsDetachWhatTheyDestroy) {
  CEntity parent, plain, grandchild;
  Effector first, second;
  first.AttachTo(&parent);
  plain.AttachTo(&parent);
  second.AttachTo(&parent);
  grandchild.AttachTo(&first);

  parent.DestroyEffectors();
  EXPECT_EQ((std::vector<CEntity*>{&plain}), parent.GetChildren());
  EXPECT_TRUE(first.IsDestroyed());
  EXPECT_TRUE(grandchild.IsDestroyed());
  EXPECT_TRUE(second.IsDestroyed());
  EXPECT_EQ(nullptr, first.GetParent());
  EXPECT_FALSE(plain.IsDestroyed());

  parent.DestroyChildren();
  EXPECT_FALSE(parent.HasChilds());
  EXPECT_TRUE(plain.IsDestroyed());
  EXPECT_EQ(nullptr, plain.GetParent());
  EXPECT_FALSE(parent.IsDestroyed());
}

// The live count rises by three for the three entities and falls by one when the parent is
// deleted. Deletion removes the parent from its own parent's children and clears its child's
// parent link.
TEST(CEntityTest, ADeletedEntityLeavesItsParentAndCutsItsChildrenLoose) {
  const int32_t before = CCountBase::GetLiveCount();
  CEntity grandparent, child;
  auto* parent = new CEntity();
  EXPECT_EQ(before + 3, CCountBase::GetLiveCount());
  parent->AttachTo(&grandparent);
  child.AttachTo(parent);
  delete parent;
  EXPECT_FALSE(grandparent.HasChilds());
  EXPECT_EQ(nullptr, child.GetParent());
  EXPECT_EQ(before + 2, CCountBase::GetLiveCount());
}

}  // namespace
