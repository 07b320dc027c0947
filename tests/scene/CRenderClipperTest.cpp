// The clip rectangle on screen: truncated edges, the copy of a switched-off rectangle, collapsed
// and far-out rectangles, and the whole surface given back after the owner has drawn.
#include <gtest/gtest.h>

#include "ProbeEntity.h"
#include "SceneHarness.h"
#include "scene/CRenderClipper.h"

namespace {

using OrrinFramework::CRenderClipper;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlack = 0xFF000000;

// A red square following the owner contract of the clipper.
class ClippedSquare : public ProbeEntity, public CRenderClipper {
 public:
  ClippedSquare() : ProbeEntity(nullptr, "clipped", 400, kRed) {}
  void Render() override {
    if (!ApplyClipping()) return;
    ProbeEntity::Render();
    if (IsClippingEnabled()) ResetScreenClipping();
  }
};

class CRenderClipperTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    square = new ClippedSquare();
    Manager().Add(square);
  }
  uint32_t Rgb(int x, int y) { return Pixel(x, y) & 0xFFFFFF; }

  ClippedSquare* square = nullptr;
};

TEST_F(CRenderClipperTest, FractionalRectangleIsTruncatedFromItsEdges) {
  square->SetClippingRect(10.7f, 20.2f, 99.9f, 50.5f);
  Frame();
  // (10, 20, 99, 50): the width comes from right - left = 99.9, not from the rounded edges.
  struct Probe {
    int x, y;
    uint32_t color;
  };
  for (const Probe& p : {Probe{10, 20, kRed}, Probe{108, 69, kRed}, Probe{9, 30, kBlack}, Probe{109, 30, kBlack},
                         Probe{50, 19, kBlack}, Probe{50, 70, kBlack}})
    EXPECT_EQ(p.color & 0xFFFFFF, Rgb(p.x, p.y)) << p.x << ", " << p.y;
}

TEST_F(CRenderClipperTest, CopyTakesTheSwitchedOffStateAndTheOldEdges) {
  CRenderClipper source;
  source.SetClippingRect(0, 0, 50, 50);
  source.ResetClippingRect();
  square->SetClippingRect(200, 200, 10, 10);
  square->AssignClippingRect(&source);
  EXPECT_FALSE(square->IsClippingEnabled());
  Frame();
  EXPECT_EQ(kRed & 0xFFFFFF, Rgb(300, 300));

  // The old edges came along: switching the source back on and copying again clips to them.
  source.SetClippingRect(0, 0, 50, 50);
  source.ResetClippingRect();
  CRenderClipper enabled;
  enabled.AssignClippingRect(&source);
  enabled.SetClippingRect(0, 0, 50, 50);
  square->AssignClippingRect(&enabled);
  Frame();
  EXPECT_EQ(kRed & 0xFFFFFF, Rgb(49, 49));
  EXPECT_EQ(0u, Rgb(50, 10));
}

TEST_F(CRenderClipperTest, RectangleWithoutAreaDrawsNothing) {
  for (float size : {0.0f, 0.5f, -3.0f}) {
    square->SetClippingRect(100, 100, size, 50);
    Frame();
    EXPECT_EQ(0u, Rgb(100, 120)) << "width " << size;
    square->SetClippingRect(100, 100, 50, size);
    Frame();
    EXPECT_EQ(0u, Rgb(120, 100)) << "height " << size;
  }
}

TEST_F(CRenderClipperTest, FarOutEdgesAreHeldToTheIntegerRange) {
  square->SetClippingRect(100, 100, 3e9f, 3e9f);
  Frame();
  EXPECT_EQ(kRed & 0xFFFFFF, Rgb(300, 300));
  EXPECT_EQ(0u, Rgb(99, 300));

  square->SetClippingRect(-3e9f, -3e9f, 3e9f + 256.0f, 3e9f + 256.0f);
  EXPECT_NO_THROW(Frame());
  square->SetClippingRect(3e9f, 3e9f, 10, 10);
  EXPECT_NO_THROW(Frame());
  EXPECT_EQ(0u, Rgb(300, 300));
}

TEST_F(CRenderClipperTest, WholeSurfaceComesBackAfterTheOwnerDrew) {
  auto* after = new ProbeEntity(nullptr, "after", 600, kGreen);
  after->SetZ(1);
  Manager().Add(after);
  square->SetClippingRect(10, 10, 20, 20);
  Frame();
  EXPECT_EQ(kGreen & 0xFFFFFF, Rgb(500, 500));
  EXPECT_EQ(kGreen & 0xFFFFFF, Rgb(15, 15));
}

}  // namespace
