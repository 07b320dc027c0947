// Composition elements drawn by a sequence in whole frames: cached transforms, frame
// synchronisation with the effector's life-time window, the opacity threshold, resets, the
// placement of a picture by hot spot, scale and angle, and the weak parent-element link.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CompositionHarness.h"
#include "Tamberin/Core/Resources/CResourceManager.h"
#include "scene/CAnimation.h"

namespace {

using Tamberin::CAnimation;
using Tamberin::CCompositionElement;
using Tamberin::CCompositionSequence;

class CCompositionElementTest : public testsupport::CompositionHarness {
 protected:
  // An eight-frame strip of 10 x 10 frames, not looping, forwards or backwards.
  CCompositionElement* Strip(bool backwards) {
    Picture("strip.png", kRed, 80);
    const Tamberin::CResourceManager::TexturePointer texture =
        Tamberin::CResourceManager::GetInstance().GetTexture("strip.png", false);
    auto* animation = new CAnimation(texture, 8, 10.0f, 0, 0, 10, 10);
    animation->SetMode(backwards ? ANIM_REVERSE : ANIM_FORWARD);
    return new CCompositionElement(animation);
  }
};

TEST_F(CCompositionElementTest, TransformsAreRebuiltOnlyWhenAnInputChanges) {
  CCompositionSequence* sequence = Sequence();
  CCompositionElement* parent = Element("parent", kRed, 100, 100);
  CCompositionElement* child = Element("child", kBlue, 30, 0);
  child->SetParentElement(parent);
  sequence->AddElement(parent);
  sequence->AddElement(child);
  sequence->Play();
  Step();
  EXPECT_EQ(CurrentFrame(), parent->GetCachedFrame());
  EXPECT_EQ(CurrentFrame(), child->GetCachedFrame());
  EXPECT_EQ(130.0f, child->GetWorldTransform().tx) << "the child sits in its parent's frame";

  Step();
  EXPECT_EQ(CurrentFrame() - 1, parent->GetCachedFrame()) << "nothing changed: no rebuild";
  EXPECT_EQ(CurrentFrame() - 1, child->GetCachedFrame());

  parent->SetX(101);
  Step();
  EXPECT_EQ(CurrentFrame(), parent->GetCachedFrame());
  EXPECT_EQ(CurrentFrame(), child->GetCachedFrame()) << "a moved parent rebuilds its child";
  EXPECT_EQ(131.0f, child->GetWorldTransform().tx);
  EXPECT_EQ(kBlue & 0xFFFFFF, Rgb(131 + 19, 110));
  EXPECT_EQ(0u, Rgb(131 + 21, 110));
}

TEST_F(CCompositionElementTest, SynchronisedFramesFollowTheLifeTimeWindow) {
  const struct {
    bool backwards;
    float time;
    int frame;
  } cases[] = {{false, 0.5f, 0}, {false, 2.0f, 4}, {false, 3.0f, 7}, {false, 2.5f, 6},
               {false, 3.5f, 6},  // the window hid the element: its frame stays
               {true, 0.5f, 7},   // hidden from the start: the frame the mode set
               {true, 2.0f, 4}};
  for (bool backwards : {false, true}) {
    CCompositionElement* element = Strip(backwards);
    element->GetEffector()->SetLifeTime(1.0f, 3.0f);
    element->GetEffector()->SetAnimationTime(4.0f);  // so the track runs past the window
    element->SetFrameSynchronizationActive(true);
    for (const auto& c : cases) {
      if (c.backwards != backwards) continue;
      element->Rewind(c.time);
      EXPECT_EQ(c.frame, element->GetTexture()->GetFrame()) << "backwards " << backwards << " at " << c.time;
    }
    delete element;
  }
}

TEST_F(CCompositionElementTest, ResetShowsTheLastOrTheFirstFrame) {
  CCompositionElement* element = Strip(false);
  element->Reset(true);
  EXPECT_EQ(7, element->GetTexture()->GetFrame());
  element->Reset(false);
  EXPECT_EQ(0, element->GetTexture()->GetFrame());
  delete element;
}

TEST_F(CCompositionElementTest, FaintElementsAreNotDrawn) {
  CCompositionSequence* sequence = Sequence();
  CCompositionElement* element = Element("white", 0xFFFFFFFF, 200, 200);
  element->SetOpacity(0.015f);
  sequence->AddElement(element);
  for (float factor : {1.0f, 0.5f}) {
    sequence->SetOpacity(factor);
    Step();
    // 0.015 leaves alpha 3; half of it is below the threshold and draws nothing at all.
    EXPECT_EQ(factor == 1.0f, Rgb(210, 210) != 0) << factor;
  }
}

TEST_F(CCompositionElementTest, PlacedByHotSpotScaleAndAngle) {
  // 20 x 10: red left half, green right half.
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) pixels.push_back(x < 10 ? kRed : kGreen);
  testsupport::WriteImage(folder / "halves.png", 20, 10, pixels);
  CCompositionSequence* sequence = Sequence();
  CCompositionElement* element = Tamberin::CreateCompositionElement("halves.png");
  element->SetHotSpot(10, 5);
  element->SetXY(300, 300);
  element->SetScale(2);
  element->SetAngle(float(M_PI / 2));
  sequence->AddElement(element);
  Step();
  // Turned a quarter clockwise about its middle and doubled: 20 wide, 40 high, red on top.
  EXPECT_EQ(kRed & 0xFFFFFF, Rgb(300, 285));
  EXPECT_EQ(kGreen & 0xFFFFFF, Rgb(300, 315));
  EXPECT_EQ(kGreen & 0xFFFFFF, Rgb(291, 318));
  EXPECT_EQ(0u, Rgb(300, 322));
  EXPECT_EQ(0u, Rgb(312, 300));
}

TEST_F(CCompositionElementTest, ParentLinksAreWeakAndNeverCircular) {
  CCompositionSequence* sequence = Sequence();
  CCompositionElement* a = Element("a", kRed, 100, 100);
  CCompositionElement* b = Element("b", kGreen, 10, 0);
  CCompositionElement* c = Element("c", kBlue, 10, 0);
  for (CCompositionElement* element : {a, b, c}) sequence->AddElement(element);
  b->SetParentElement(a);
  c->SetParentElement(b);
  a->SetParentElement(c);
  EXPECT_EQ(nullptr, a->GetParentElement()) << "a cycle is refused";
  a->SetParentElement(a);
  EXPECT_EQ(nullptr, a->GetParentElement());
  Step();
  EXPECT_EQ(120.0f, c->GetWorldTransform().tx);

  sequence->RemoveElement(b);
  EXPECT_EQ(nullptr, c->GetParentElement()) << "b was deleted with its last handle";
  c->SetX(11);
  Step();
  EXPECT_EQ(11.0f, c->GetWorldTransform().tx);
}

}  // namespace
