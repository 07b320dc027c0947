// The element tree: transforms composed through the parent and rebuilt at most once per frame,
// children drawn in stable z order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "Tamberin/Core/Elements/CElement.h"

namespace {

using Tamberin::CElement;
using Tamberin::CPointer;

// Records the order of renders and counts rebuilds.
class Probe : public CElement {
 public:
  // With a null log, renders are not recorded.
  Probe(std::vector<std::string>* log, const std::string& name) : log_(log) { SetName(name); }
  void Render(int frame) override {
    if (log_) log_->push_back(GetName());
    CElement::Render(frame);
  }
  // Rebuilds are counted by the frame stamp, which changes only when the base class rebuilds.
  void UpdateTransform(int frame) override {
    const int before = GetTransformFrame();
    CElement::UpdateTransform(frame);
    if (GetTransformFrame() != before) ++rebuilds;
  }
  int rebuilds = 0;

 private:
  std::vector<std::string>* log_;
};

struct Point {
  float x, y;
};

// x' = a·x + c·y + tx and y' = b·x + d·y + ty; an identity matrix with tx = 100 maps (1, 0) to
// (101, 0).
Point Apply(const SAffineMatrix& m, Point p) { return {p.x * m.a + p.y * m.c + m.tx, p.x * m.b + p.y * m.d + m.ty}; }

TEST(CElementTest, TransformIsRebuiltOncePerFrameNumberAndOnlyWhenSomethingChanged) {
  CPointer<Probe> element(new Probe(nullptr, "e"));
  element->UpdateTransform(1);
  EXPECT_EQ(1, element->rebuilds) << "a fresh element is built at its first frame";
  element->SetPosition(5, 6);
  // The position changed, but frame 1 is already built; frame 2 rebuilds and picks up tx = 5.
  element->UpdateTransform(1);
  EXPECT_EQ(1, element->rebuilds) << "the same frame number never rebuilds twice";
  element->UpdateTransform(2);
  EXPECT_EQ(2, element->rebuilds);
  EXPECT_EQ(5.0f, element->GetTransform().tx);
  element->UpdateTransform(3);
  EXPECT_EQ(2, element->rebuilds) << "nothing changed";
}

TEST(CElementTest, PlacementComposesHotSpotScaleTurnPositionThenParent) {
  CPointer<Probe> parent(new Probe(nullptr, "parent"));
  Probe* child = new Probe(nullptr, "child");
  parent->AddChild(child);
  parent->SetPosition(100, 50);
  child->SetHotSpot(10, 0);
  child->SetPosition(10, 0);
  // The hot spot of 10 is subtracted, the position of 10 added, giving 0; then the parent adds
  // (100, 50).
  child->UpdateTransform(1);
  EXPECT_EQ(100.0f, child->GetTransform().tx) << "the hot spot cancels the position, then the parent moves";
  EXPECT_EQ(50.0f, child->GetTransform().ty);

  child->SetHotSpot(0, 0);
  child->SetScale(2, 2);
  child->SetRotation(float(M_PI / 2));
  child->UpdateTransform(2);
  // (1, 0) is scaled by 2 to (2, 0), turned a quarter to (0, 2), moved by (10, 0) to (10, 2), then
  // by the parent to (110, 52).
  const Point p = Apply(child->GetTransform(), {1, 0});
  EXPECT_NEAR(110.0f, p.x, 1e-4f);
  EXPECT_NEAR(52.0f, p.y, 1e-4f);

  parent->SetPosition(0, 0);
  child->UpdateTransform(3);
  // With the parent at the origin only the child's own position of 10 remains.
  EXPECT_NEAR(10.0f, child->GetTransform().tx, 1e-4f) << "a rebuilt parent rebuilds the child";
}

TEST(CElementTest, AMirroredParentTurnsItsChildrenTheOtherWay) {
  const float quarter = float(M_PI / 2);
  // Each tuple is the parent's x and y scale and the expected y. Exactly one negative axis
  // mirrors: (1, -1) reverses the turn to (0, -1), and the scale takes it to +1. Both negative do
  // not mirror: (0, 1) is scaled to -1.
  for (const auto& [sx, sy, expectedY] : {std::tuple{1.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, -1.0f}, {-1.0f, -1.0f, -1.0f},
                                          {1.0f, -1.0f, 1.0f}}) {
    CPointer<Probe> parent(new Probe(nullptr, "parent"));
    Probe* child = new Probe(nullptr, "child");
    parent->AddChild(child);
    parent->SetScale(sx, sy);
    child->SetRotation(quarter);
    child->UpdateTransform(1);
    // The child's own turn takes +x to +y, or to -y under a mirrored parent; then the parent's scale.
    const Point p = Apply(child->GetTransform(), {1, 0});
    EXPECT_NEAR(0.0f, p.x, 1e-5f);
    EXPECT_NEAR(expectedY, p.y, 1e-5f) << sx << " " << sy;
  }
}

TEST(CElementTest, ChildrenRenderInStableZOrderAndOnlyWhenVisible) {
  std::vector<std::string> log;
  CPointer<Probe> root(new Probe(&log, "root"));
  const char* names[] = {"a", "b", "c", "d"};
  // b and d share z 1, a and c share z 2; ascending z with ties in insertion order gives b, d, a,
  // c after the root.
  const int z[] = {2, 1, 2, 1};
  std::vector<Probe*> children;
  for (int i = 0; i < 4; ++i) {
    children.push_back(new Probe(&log, names[i]));
    root->AddChild(children.back());
    children.back()->SetZOrder(z[i]);
  }
  root->Render(1);
  EXPECT_EQ((std::vector<std::string>{"root", "b", "d", "a", "c"}), log);

  log.clear();
  // b is hidden and c moves to z 0, so c comes first and b is skipped.
  children[1]->SetVisible(false);
  children[2]->SetZOrder(0);
  root->Render(2);
  EXPECT_EQ((std::vector<std::string>{"root", "c", "d", "a"}), log);
}

TEST(CElementTest, TheParentsListKeepsChildrenAliveUntilItLetsThemGo) {
  CPointer<Probe> root(new Probe(nullptr, "root"));
  Probe* child = new Probe(nullptr, "child");
  root->AddChild(child);
  // The parent's list holds the only reference.
  EXPECT_EQ(1, child->GetRefCount());
  EXPECT_EQ(root.Get(), child->GetParent());
  {
    // held takes a second reference, so RemoveChild's release does not delete the child; held's
    // going does.
    CPointer<Probe> held(child);
    root->RemoveChild(child);
    EXPECT_EQ(nullptr, child->GetParent());
    EXPECT_TRUE(root->GetChildren().empty());
  }
  // The last handle went with `held`; ASan reports a leak or a double deletion otherwise.
  Probe* orphan = new Probe(nullptr, "orphan");
  root->AddChild(orphan);
  // orphan's only reference is in root's list, so it goes with the root.
  root = nullptr;  // the root goes first and cuts its children loose, releasing them
}

TEST(CElementTest, AChildItsOwnerDeletesLeavesItsParentsList) {
  CPointer<Probe> root(new Probe(nullptr, "root"));
  Probe* first = new Probe(nullptr, "first");
  Probe* doomed = new Probe(nullptr, "doomed");
  root->AddChild(first);
  root->AddChild(doomed);
  // Deleting a child directly must take it off its parent's list, leaving first alone there.
  delete doomed;
  ASSERT_EQ(1u, root->GetChildren().size());
  EXPECT_EQ(first, root->GetChildren().front().Get());
  root->Render(1);  // ASan reports a use of the deleted child, or its deletion twice
}

}  // namespace
