// Composition sequences in whole frames: the three endings, speed, pause points, restarts, the
// timeline without a duration, parent links by name, the screen opacity, and who owns what:
// elements never reach the manager's lists, nested sequences never register, and nothing is
// freed twice or left behind.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "CompositionHarness.h"
#include "scene/EntityManager.h"

namespace {

using Tamberin::CCompositionElement;
using Tamberin::CCompositionSequence;

// Bumps the counter it was handed each time a sequence runs its end action, so a test can read how
// often the end was reached; the counter must outlive the action, which the fixture's ends field
// does.
class CountingEndAction : public CCompositionSequence::EndAction {
 public:
  explicit CountingEndAction(int* runs) : runs_(runs) {}
  void Invoke(CCompositionSequence*) override { ++*runs_; }

 private:
  // Not owned: it points at the fixture's ends or another int that lives at least as long as the
  // test.
  int* runs_;
};

// Relies on the harness for Sequence, Element, Step, root, folder, Manager, Rgb, Picture and
// engine, and adds a ready-made timeline plus the counters the tests check.
class CCompositionSequenceTest : public testsupport::CompositionHarness {
 protected:
  // A sequence of duration 2 with one element whose effector moves x from 0 to 100 in 2 s.
  CCompositionSequence* Timeline() {
    // The element has keys x = 0 at 0 s and x = 100 at 2 s, so the tests can check x = 0 at the
    // start and x = 100 at the end; its end action counts into ends.
    CCompositionSequence* sequence = Sequence();
    element = Element("e", kRed, 0, 300);
    element->GetEffector()->SetKey(OrrinFramework::CAnimationEffector::kX, 0.0f, 0.0f);
    element->GetEffector()->SetKey(OrrinFramework::CAnimationEffector::kX, 2.0f, 100.0f);
    sequence->AddElement(element);
    sequence->SetDuration(2.0f);
    sequence->SetEndAction(new CountingEndAction(&ends));
    return sequence;
  }
  // Runs count frames of dt each; Steps(8, 0.25f) advances exactly 2 s, the Timeline duration,
  // because quarters add up without rounding.
  void Steps(int count, float dt) {
    for (int i = 0; i < count; ++i) Step(dt);
  }
  // Reads all of Log.html from the harness folder so a test can search it for a message; if the
  // file cannot be opened the iterator range is empty and an empty string comes back.
  std::string Log() {
    std::ifstream in(folder / "Log.html");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // Set only by Timeline; tests that build their own sequence leave it null.
  CCompositionElement* element = nullptr;
  // Incremented by each CountingEndAction that points at it.
  int ends = 0;
};

// Eight steps land on 2.0 exactly and the end action has not run; the ninth (2.25) is past the
// duration and runs it once; only the update after that deletes the sequence.
TEST_F(CCompositionSequenceTest, DestroysItselfAtTheEnd) {
  CCompositionSequence* sequence = Timeline();
  // The weak lifeline shows the deletion without touching a sequence pointer that may already be
  // freed.
  const std::weak_ptr<const void> life = sequence->GetLifeline().Watch();
  Step(0.0f);  // joins the manager
  sequence->Play();
  Steps(8, 0.25f);
  EXPECT_EQ(0, ends) << "exactly at the duration is not past it";
  EXPECT_EQ(2.0f, sequence->GetCurrentTime());
  Step(0.25f);
  EXPECT_EQ(1, ends);
  EXPECT_FALSE(life.expired());
  Step(0.25f);
  EXPECT_TRUE(life.expired()) << "deleted at the next update";
  EXPECT_EQ(1, ends);
}

// With cycling on, passing 2.0 runs no end action; time drops back to 0 rather than keeping the
// 0.25 overshoot, and the element is put back on its first key.
TEST_F(CCompositionSequenceTest, CyclicRestartsWithTheFirstKeys) {
  CCompositionSequence* sequence = Timeline();
  sequence->SetCyclic(true);
  Step(0.0f);
  sequence->Play();
  Steps(8, 0.25f);
  EXPECT_NEAR(100.0f, element->GetX(), 0.01f);
  Step(0.25f);
  EXPECT_EQ(0, ends);
  EXPECT_EQ(0.0f, sequence->GetCurrentTime()) << "the overshoot is dropped";
  EXPECT_EQ(0.0f, element->GetX());
  Step(0.25f);
  EXPECT_EQ(0.25f, sequence->GetCurrentTime());
}

// With SetDestroysOnEnd(false), the ninth step runs the end action once and pauses; further steps
// leave it paused and do not run it again; Play restarts from time 0 with the element at x = 0.
TEST_F(CCompositionSequenceTest, StopsAtTheEndAndPlaysAgain) {
  CCompositionSequence* sequence = Timeline();
  sequence->SetDestroysOnEnd(false);
  Step(0.0f);
  sequence->Play();
  Steps(9, 0.25f);
  EXPECT_EQ(1, ends);
  EXPECT_TRUE(sequence->IsPaused());
  Steps(4, 0.25f);
  EXPECT_EQ(1, ends);
  sequence->Play();
  EXPECT_FALSE(sequence->IsPaused());
  EXPECT_EQ(0.0f, sequence->GetCurrentTime());
  EXPECT_EQ(0.0f, element->GetX());
  Step(0.25f);
  EXPECT_EQ(0.25f, sequence->GetCurrentTime());
}

// One step at speed 1 gives 0.25; after SetSpeed(2) the next 0.25 s step adds 0.5, giving 0.75 for
// the sequence and its elements, while the sequence's own effector only adds the raw dt: 0.25 +
// 0.25 = 0.5.
TEST_F(CCompositionSequenceTest, SpeedAppliesOnceChanged) {
  CCompositionSequence* sequence = Timeline();
  sequence->GetEffector()->SetAnimationTime(10.0f);
  Step(0.0f);
  sequence->SetSpeed(1.0f);
  sequence->Play();
  Step(0.25f);
  EXPECT_EQ(0.25f, sequence->GetCurrentTime());
  sequence->SetSpeed(2.0f);
  Step(0.25f);
  EXPECT_EQ(0.75f, sequence->GetCurrentTime());
  EXPECT_EQ(0.75f, element->GetEffector()->GetCurrentTime()) << "elements step with the speed";
  EXPECT_EQ(0.5f, sequence->GetEffector()->GetCurrentTime()) << "the sequence's own effector gets dt";
}

// PlayFrom(1.0, 1.5) sets the start time on the sequence and its elements; two quarter steps reach
// the 1.5 pause point, where time holds for any number of steps until Resume continues from 1.5.
TEST_F(CCompositionSequenceTest, PausePointsAndResume) {
  CCompositionSequence* sequence = Timeline();
  Step(0.0f);
  sequence->PlayFrom(1.0f, 1.5f);
  EXPECT_EQ(1.0f, sequence->GetCurrentTime());
  EXPECT_EQ(1.0f, element->GetEffector()->GetCurrentTime());
  Steps(2, 0.25f);
  EXPECT_EQ(1.5f, sequence->GetCurrentTime());
  EXPECT_TRUE(sequence->IsSequencePaused());
  Steps(3, 0.25f);
  EXPECT_EQ(1.5f, sequence->GetCurrentTime());
  sequence->Resume();
  Step(0.25f);
  EXPECT_EQ(1.75f, sequence->GetCurrentTime()) << "goes on from the pause point";

  // Resume on a sequence that is not paused restarts it from 0 and puts the element back on its
  // first key.
  sequence->Resume();
  EXPECT_EQ(0.0f, sequence->GetCurrentTime()) << "not paused: restarts";
  EXPECT_EQ(0.0f, element->GetX());
}

// With no duration set, the sequence's own time stays at 0 and it never pauses, while the
// element's effector still advances: 20 × 0.25 = 5.0 s, inside its 10 s run.
TEST_F(CCompositionSequenceTest, WithoutDurationTheTimelineStands) {
  CCompositionSequence* sequence = Sequence();
  CCompositionElement* e = Element("e", kRed, 0, 0);
  e->GetEffector()->SetAnimationTime(10.0f);
  sequence->AddElement(e);
  Step(0.0f);
  sequence->Play();
  Steps(20, 0.25f);
  EXPECT_EQ(0.0f, sequence->GetCurrentTime());
  EXPECT_EQ(5.0f, e->GetEffector()->GetCurrentTime());
  EXPECT_FALSE(sequence->IsPaused());
}

// Play skips the entries that cannot be linked: a self-parent, an unknown parent name and an empty
// child name. Registering the same child twice keeps only the later entry, so the second Play puts
// b under a.
TEST_F(CCompositionSequenceTest, ParentInfoLinksByName) {
  CCompositionSequence* sequence = Sequence();
  CCompositionElement* a = Element("a", kRed, 0, 0);
  CCompositionElement* b = Element("b", kRed, 0, 0);
  sequence->AddElement(a);
  sequence->AddElement(b);
  sequence->RegisterParentInfo("a", "a");
  sequence->RegisterParentInfo("b", "nobody");
  sequence->RegisterParentInfo("", "a");
  sequence->Play();
  EXPECT_EQ(nullptr, a->GetParentElement());
  EXPECT_EQ(nullptr, b->GetParentElement());
  sequence->RegisterParentInfo("b", "nobody");
  sequence->RegisterParentInfo("b", "a");  // replaces the earlier entry
  sequence->Play();
  EXPECT_EQ(a, b->GetParentElement());
  EXPECT_EQ(a, sequence->GetElementByName("a"));
  EXPECT_EQ(nullptr, sequence->GetElementByName("c"));
}

// Rgb samples the pixel 10, 10 past each element's position, and zero there means nothing was
// drawn: at root opacity 0.5 both are drawn, at 0.009 neither is.
TEST_F(CCompositionSequenceTest, LowScreenOpacityHidesEveryElement) {
  CCompositionSequence* sequence = Sequence();
  sequence->AddElement(Element("a", kRed, 100, 100));
  sequence->AddElement(Element("b", kGreen, 200, 100));
  for (float opacity : {0.5f, 0.009f}) {
    root->SetOpacity(opacity);
    Step();
    EXPECT_EQ(opacity > 0.01f, Rgb(110, 110) != 0) << opacity;
    EXPECT_EQ(opacity > 0.01f, Rgb(210, 110) != 0) << opacity;
  }
  // Root opacity is still 0.009 here, so drawing element a shows that the sequence now skips the
  // parent's opacity.
  sequence->SetConsiderParentOpacity(false);
  Step();
  EXPECT_NE(0u, Rgb(110, 110)) << "drawn when the parent's opacity is not considered";
}

// The element is attached to root and shown, yet after a frame it is neither in the render list
// nor owned by the manager; the sequence holding it is both.
TEST_F(CCompositionSequenceTest, ElementsStayOutOfTheManagersLists) {
  CCompositionSequence* sequence = Sequence();
  CCompositionElement* e = Element("e", kRed, 100, 100);
  sequence->AddElement(e);
  e->AttachTo(root);
  // The qualified call runs CEntity's SetVisible itself and bypasses any override in the element
  // class.
  e->CEntity::SetVisible(true);
  e->Show();
  Step();
  EXPECT_FALSE(e->IsInRenderList());
  EXPECT_FALSE(Manager().Owns(e));
  EXPECT_TRUE(sequence->IsInRenderList());
  EXPECT_TRUE(Manager().Owns(sequence));
}

// A pending sequence and a freshly created one are adopted. The holder itself and null return
// false. Adopting the pending one also takes it off the manager's pending list.
TEST_F(CCompositionSequenceTest, AddElementAdoptsWhatIsPendingAndRefusesWhatHasAnOwner) {
  CCompositionSequence* joined = Sequence("joined");
  Step();
  CCompositionSequence* outer = Sequence("outer");
  CCompositionSequence* pending = Sequence("pending");
  CCompositionSequence* inner = Tamberin::CreateCompositionSequence();
  const struct {
    CCompositionElement* element;
    bool added;
  } cases[] = {{pending, true}, {outer, false}, {inner, true}, {nullptr, false}};
  for (const auto& c : cases) EXPECT_EQ(c.added, outer->AddElement(c.element));
  EXPECT_FALSE(Manager().Owns(pending)) << "taken off the pending list";
  // What has an owner (the manager, once joined; a sequence, this one too) is refused outright.
  CCompositionSequence* second = Tamberin::CreateCompositionSequence();
  for (CCompositionElement* owned : {joined, inner}) {
    EXPECT_THROW(second->AddElement(owned), std::runtime_error);
    EXPECT_THROW(outer->AddElement(owned), std::runtime_error);
  }
  // outer holds inner, which now holds second, so adding outer to second would close a loop: it
  // returns false and logs the reason.
  EXPECT_TRUE(inner->AddElement(second));
  EXPECT_FALSE(second->AddElement(outer)) << "a sequence cannot hold its holder";
  EXPECT_NE(std::string::npos, Log().find("it holds this sequence"));

  // Even when attached to root and stepped, a held sequence stays out of the manager and the
  // render list, and removing it from its only holder deletes it.
  const std::weak_ptr<const void> life = pending->GetLifeline().Watch();
  inner->AttachTo(root);
  pending->AttachTo(root);
  Step();
  for (CCompositionSequence* held : {inner, pending}) {
    EXPECT_FALSE(Manager().Owns(held)) << "a held sequence never registers";
    EXPECT_FALSE(held->IsInRenderList());
  }
  outer->RemoveElement(pending);
  EXPECT_TRUE(life.expired()) << "the holder alone owned it";
}

// inner ends at 0.5 s: after three quarter steps (0.25, 0.5, 0.75) the end action has run once but
// inner still exists; the next update deletes it, and later steps run no second end action.
TEST_F(CCompositionSequenceTest, NestedSequenceEndsInsideItsHolder) {
  CCompositionSequence* outer = Sequence("outer");
  CCompositionSequence* inner = Tamberin::CreateCompositionSequence();
  inner->AddElement(Element("e", kRed, 100, 100));
  inner->SetDuration(0.5f);
  inner->SetEndAction(new CountingEndAction(&ends));
  outer->AddElement(inner);
  inner->AttachTo(root);
  const std::weak_ptr<const void> life = inner->GetLifeline().Watch();
  Step(0.0f);
  outer->Play();
  inner->Play();
  Steps(3, 0.25f);
  EXPECT_EQ(1, ends);
  EXPECT_FALSE(life.expired());
  Step(0.25f);
  EXPECT_TRUE(life.expired()) << "the holder lets go of a destroyed element";
  Steps(2, 0.25f);
  EXPECT_EQ(1, ends);
}

// On a held sequence with no parent element, SetVisible sets the entity's flag (IsVisible). Once
// it has a parent element, the call sets the element's own flag (IsElementVisible) and leaves
// IsVisible true.
TEST_F(CCompositionSequenceTest, SetVisibleIsTheElementsOwnOnlyUnderAParentElement) {
  CCompositionSequence* outer = Sequence("outer");
  CCompositionSequence* inner = Tamberin::CreateCompositionSequence();
  ASSERT_TRUE(outer->AddElement(inner));
  CCompositionElement* anchor = Element("anchor", kRed, 100, 100);
  ASSERT_TRUE(outer->AddElement(anchor));
  inner->SetVisible(false);
  EXPECT_FALSE(inner->IsVisible()) << "held but not under a parent element: the entity's flag";
  EXPECT_TRUE(inner->IsElementVisible());
  inner->SetVisible(true);
  inner->SetParentElement(anchor);
  inner->SetVisible(false);
  EXPECT_FALSE(inner->IsElementVisible()) << "under a parent element: the element's own";
  EXPECT_TRUE(inner->IsVisible());
}

// A visible sequence that was never attached is still not drawn, and tearing down the engine must
// free it and a loose element, as the expired lifelines show.
TEST_F(CCompositionSequenceTest, UnattachedCompositionsGoWithTheManager) {
  CCompositionSequence* sequence = Tamberin::CreateCompositionSequence();
  CCompositionElement* loose = Tamberin::CreateCompositionElement(Picture("a.png", kRed));
  sequence->AddElement(Tamberin::CreateCompositionElement(Picture("b.png", kRed)));
  sequence->SetVisible(true);
  Step();
  EXPECT_FALSE(sequence->IsInRenderList()) << "never drawn before it is attached";
  const std::weak_ptr<const void> sequenceLife = sequence->GetLifeline().Watch();
  const std::weak_ptr<const void> looseLife = loose->GetLifeline().Watch();
  engine.reset();
  EXPECT_TRUE(sequenceLife.expired());
  EXPECT_TRUE(looseLife.expired());
}

}  // namespace
