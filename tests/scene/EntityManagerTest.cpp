// The entity manager run by the engine object, headless: when entities join, update, draw and
// die, the order it draws them in, and the active-entity stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "ProbeEntity.h"
#include "SceneHarness.h"
#include "scene/CAutoRegisterEntity.h"

namespace {

using OrrinFramework::CCountBase;
using OrrinFramework::CEntity;
using Journal = std::vector<std::string>;

// Fixture whose probes all write into the one journal member, so each test reads the order of
// updates, draws, activations and deletions from a single list of "verb name" lines.
class EntityManagerTest : public testsupport::SceneHarness {
 protected:
  // Each later one a little deeper, so entities of one layer draw in the order they were made.
  ProbeEntity* Make(const std::string& name) {
    auto* entity = new ProbeEntity(&journal, name);
    // Z is the count of probes made before this one: the first gets 0 and the next 1, so a later
    // probe sorts after an earlier one in the same layer unless a test sets Z again.
    entity->SetZ(float(made_++));
    Manager().Add(entity);
    return entity;
  }
  // What happened during one frame.
  Journal Step() {
    // Cleared first so the returned copy holds only this frame's lines and none of what setup
    // calls logged.
    journal.clear();
    Frame();
    return journal;
  }
  bool Logged(const std::string& file, const std::string& text) {
    // Reads the whole file under the harness folder into one string; a file that does not open
    // reads as empty, so the search simply fails.
    std::ifstream in(folder / file);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
  }

  Journal journal;

 private:
  int made_ = 0;
};

// Registers another probe from its first update.
class Spawner : public ProbeEntity {
 public:
  using ProbeEntity::ProbeEntity;
  void Update(float dt) override {
    ProbeEntity::Update(dt);
    // Creates the child on the first update only, with Z 1; the registered flag then keeps later
    // updates from adding the same probe again.
    if (!spawned) {
      spawned = new ProbeEntity(journal, "spawned");
      spawned->SetZ(1);
    }
    if (spawned && !registered) {
      GetManager()->Add(spawned);
      registered = true;
    }
  }
  // Set by the test before the first update; left null, the spawned probe logs nothing, because a
  // probe skips notes when it has no journal.
  Journal* journal = nullptr;
  ProbeEntity* spawned = nullptr;
  bool registered = false;
};

TEST_F(EntityManagerTest, AnEntityJoinsAtTheEndOfTheUpdateItWasRegisteredIn) {
  auto* spawner = new Spawner(&journal, "spawner");
  spawner->journal = &journal;
  Manager().Add(spawner);
  EXPECT_EQ((Journal{"render spawner"}), Step()) << "registered before the frame: joins, drawn, not updated";
  EXPECT_EQ((Journal{"update spawner", "render spawner", "render spawned"}), Step())
      << "registered during the update: not updated yet, but drawn at the end of the frame";
  EXPECT_EQ((Journal{"update spawner", "update spawned", "render spawner", "render spawned"}), Step());
  EXPECT_FLOAT_EQ(kFrameTime, spawner->lastDt);
}

TEST_F(EntityManagerTest, DestroyOnlyMarksAndTheNextUpdateDeletes) {
  ProbeEntity* a = Make("a");
  ProbeEntity* b = Make("b");
  Step();
  a->Destroy();
  journal.clear();
  // Runs only the engine's draw pass, with no update in between, so a still exists while the draw
  // already skips it.
  engine->RenderCallback();
  EXPECT_EQ((Journal{"render b"}), journal) << "a dead entity is not drawn, though not deleted yet";
  EXPECT_EQ((Journal{"delete a", "update b", "render b"}), Step());
  b->SetActive(false);
  EXPECT_EQ((Journal{"render b"}), Step()) << "inactive: drawn, not updated";
}

TEST_F(EntityManagerTest, RegisteringTwiceIsRegisteringOnce) {
  ProbeEntity* a = Make("a");
  Manager().Add(a);
  Step();
  Manager().Add(a);
  EXPECT_EQ((Journal{"update a", "render a"}), Step());
  a->Destroy();
  EXPECT_EQ((Journal{"delete a"}), Step());
}

TEST_F(EntityManagerTest, APausedParentStopsItsSubtreeAndAHiddenOneHidesIt) {
  ProbeEntity* parent = Make("parent");
  ProbeEntity* child = Make("child");
  child->AttachTo(parent);
  Step();
  // Stopping the parent suppresses the child's updates too, while both are still drawn.
  parent->Stop();
  EXPECT_EQ((Journal{"render parent", "render child"}), Step());
  parent->Go();
  parent->Hide();
  EXPECT_EQ((Journal{"update parent", "update child"}), Step());
  child->Hide();
  parent->Show();
  EXPECT_EQ((Journal{"update parent", "update child", "render parent"}), Step())
      << "showing the parent brings back only what is not hidden itself";
}

TEST_F(EntityManagerTest, DrawOrderIsLayerThenScreenDepth) {
  ProbeEntity* layerTwo = Make("layer2");
  ProbeEntity* layerOne = Make("layer1");
  layerTwo->SetLayer(2);
  layerOne->SetLayer(1);
  // under2 inherits layer 2 and under1 inherits layer 1, so under1 at Z 100 still draws before
  // layer2 at Z 0, and under2 at Z -100 draws after layer1 at Z 1.
  ProbeEntity* deepUnderTwo = Make("under2");
  ProbeEntity* shallowUnderOne = Make("under1");
  deepUnderTwo->AttachTo(layerTwo);
  shallowUnderOne->AttachTo(layerOne);
  deepUnderTwo->SetZ(-100);
  shallowUnderOne->SetZ(100);
  ProbeEntity* front = Make("z5");
  ProbeEntity* back = Make("z3");
  front->SetZ(5);
  back->SetZ(3);
  Journal drawn;
  // In the first frame entities only join and draw, so every line is "render " plus a name, and
  // the seven-character prefix is cut off.
  for (const std::string& line : Step()) drawn.push_back(line.substr(7));
  // Index of a name in the draw list; a name that is missing gives the list's size.
  const auto at = [&](const std::string& name) { return std::find(drawn.begin(), drawn.end(), name) - drawn.begin(); };
  EXPECT_LT(at("z3"), at("z5"));
  EXPECT_LT(at("z5"), at("under1")) << "layer 0 first";
  EXPECT_LT(at("under1"), at("layer2")) << "layers inherited from the parents rule over depth";
  EXPECT_LT(at("layer1"), at("under2"));
  EXPECT_LT(at("under1"), at("under2"));

  back->SetZ(6);  // raises the re-sort
  drawn.clear();
  for (const std::string& line : Step()) drawn.push_back(line.substr(7));
  EXPECT_LT(at("z5"), at("z3"));
}

TEST_F(EntityManagerTest, DestroyingAParentDeletesTheWholeSubtreeWhateverTheOrder) {
  for (bool childFirst : {false, true}) {
    // The second pass makes the child before the parent, so deletion must cover the subtree
    // whichever of them the manager reaches first.
    ProbeEntity* child = childFirst ? Make("child") : nullptr;
    ProbeEntity* parent = Make("parent");
    if (!child) child = Make("child");
    ProbeEntity* grandchild = Make("grandchild");
    child->AttachTo(parent);
    grandchild->AttachTo(child);
    Step();
    parent->Destroy();
    const Journal frame = Step();
    // Nothing else is registered, so three deletes and no other line means the whole subtree was
    // deleted and none of it was updated or drawn.
    EXPECT_EQ(3, std::count_if(frame.begin(), frame.end(), [](const std::string& l) { return l.rfind("delete", 0) == 0; }));
    EXPECT_EQ(0, std::count_if(frame.begin(), frame.end(), [](const std::string& l) { return l.rfind("delete", 0) != 0; }));
  }
}

TEST_F(EntityManagerTest, AnEntityDeletedByItsHolderLeavesTheRenderListAndTheStack) {
  // Held, not registered: a holder that deletes its members itself.
  auto* held = new ProbeEntity(&journal, "held");
  held->SetZ(1);
  ProbeEntity* parent = Make("parent");
  Step();
  // Attached only after the parent joined; the next frame draws held through its parent but never
  // updates it.
  held->AttachTo(parent);
  Manager().PushActiveEntity(parent);
  Manager().PushActiveEntity(held);
  EXPECT_EQ((Journal{"update parent", "render parent", "render held"}), Step());
  journal.clear();
  // Deleted directly rather than through Destroy: its destructor alone must take it off the stack
  // and out of the parent's children, as the checks below show.
  delete held;
  EXPECT_EQ((Journal{"delete held", "activate parent"}), journal) << "the entity beneath becomes the top";
  EXPECT_EQ(parent, Manager().GetActiveEntity());
  EXPECT_EQ((Journal{"update parent", "render parent"}), Step());
  EXPECT_FALSE(parent->HasChilds());
}

TEST_F(EntityManagerTest, TheActiveStackActivatesItsTopAndNeverTheDead) {
  ProbeEntity* a = Make("a");
  ProbeEntity* b = Make("b");
  ProbeEntity* c = Make("c");
  Step();
  journal.clear();
  Manager().RemoveActiveEntity(a);
  EXPECT_TRUE(journal.empty()) << "removing from an empty stack calls nothing";

  // After these pushes the stack holds a, b, b, so b sits on it in two places.
  Manager().PushActiveEntity(a);
  Manager().PushActiveEntity(b);
  Manager().PushActiveEntity(b);
  EXPECT_EQ((Journal{"activate a", "deactivate a", "activate b", "deactivate b", "activate b"}), journal)
      << "the top pushed again is deactivated and activated";

  journal.clear();
  b->Destroy();
  EXPECT_EQ((Journal{"activate a", "delete b", "update a", "update c", "render a", "render c"}), Step())
      << "a destroyed top is popped without Deactivate, both of its places, and the one beneath activated";

  journal.clear();
  // Trace: the stack is a, push c gives a, c, push a gives a, c, a; removing c from the middle
  // leaves a, a with only Deactivate c logged.
  Manager().PushActiveEntity(c);
  Manager().PushActiveEntity(a);
  Manager().RemoveActiveEntity(c);
  EXPECT_EQ((Journal{"deactivate a", "activate c", "deactivate c", "activate a", "deactivate c"}), journal)
      << "a middle entity gets Deactivate and leaves silently";
  EXPECT_EQ(a, Manager().GetActiveEntity());

  journal.clear();
  Manager().RemoveActiveEntity(a);
  EXPECT_EQ((Journal{"deactivate a", "activate a"}), journal) << "the a beneath becomes the top";
  EXPECT_EQ(a, Manager().GetActiveEntity());
  // The journal is not cleared, so this line appends after the two from the previous removal.
  Manager().RemoveActiveEntity(c);
  EXPECT_EQ((Journal{"deactivate a", "activate a", "deactivate c"}), journal)
      << "Deactivate reaches an entity that is not on the stack";
  EXPECT_EQ(a, Manager().GetActiveEntity());

  journal.clear();
  c->Destroy();
  // Destroy comes first, so c is refused even though it is still registered and not yet deleted.
  Manager().PushActiveEntity(c);
  EXPECT_TRUE(journal.empty()) << "a dead entity is not pushed";
  EXPECT_EQ(a, Manager().GetActiveEntity());
}

TEST_F(EntityManagerTest, ADeadEntityBeneathTheTopLeavesSilentlyAndIsNeverActivated) {
  ProbeEntity* a = Make("a");
  ProbeEntity* b = Make("b");
  ProbeEntity* c = Make("c");
  Step();
  Manager().PushActiveEntity(a);
  Manager().PushActiveEntity(b);
  Manager().PushActiveEntity(c);
  journal.clear();
  b->Destroy();
  Manager().RemoveActiveEntity(c);
  EXPECT_EQ((Journal{"deactivate c"}), journal) << "the dead one beneath is not activated";
  // The dead b stays the top, with no Activate on anyone, until the next update removes it.
  EXPECT_EQ(b, Manager().GetActiveEntity());
  journal.clear();
  EXPECT_EQ((Journal{"activate a", "delete b", "update a", "update c", "render a", "render c"}), Step())
      << "at the update it leaves and the live one beneath is activated";

  Manager().PushActiveEntity(c);
  // b now names the new probe b2, pushed while it is still pending, so the stack is a, c, b2.
  Manager().PushActiveEntity(b = Make("b2"));
  Step();
  journal.clear();
  c->Destroy();
  EXPECT_EQ((Journal{"delete c", "update a", "update b2", "render a", "render b2"}), Step())
      << "a dead entity in the middle leaves with no calls";
  EXPECT_EQ(b, Manager().GetActiveEntity());
  Manager().RemoveActiveEntity(b);
  EXPECT_EQ(a, Manager().GetActiveEntity());
}

TEST_F(EntityManagerTest, FindByNameMatchesTheFullDottedName) {
  ProbeEntity* screen = Make("screen");
  ProbeEntity* button = Make("button");
  EXPECT_EQ(nullptr, Manager().FindByName("screen")) << "pending entities have not joined";
  button->AttachTo(screen);
  Step();
  EXPECT_EQ(button, Manager().FindByName("screen.button"));
  EXPECT_EQ(nullptr, Manager().FindByName("button"));
  EXPECT_EQ(nullptr, Manager().FindByName(""));
  Manager().DestroyByName("screen.button");
  EXPECT_TRUE(button->IsDestroyed());
  EXPECT_FALSE(screen->IsDestroyed());
}

TEST_F(EntityManagerTest, AttachingToAnOwnDescendantIsRefusedWithAWarning) {
  ProbeEntity* a = Make("a");
  ProbeEntity* b = Make("b");
  b->AttachTo(a);
  // b is already a child of a, so attaching a under b would make a cycle; this and attaching a to
  // itself are both refused, leaving a with no parent.
  a->AttachTo(b);
  a->AttachTo(a);
  EXPECT_EQ(nullptr, a->GetParent());
  EXPECT_EQ(a, b->GetParent());
  EXPECT_TRUE(Logged("Log.html", "cannot be attached to itself or to one of its descendants"));
}

// Made, then the scene's end: each entity costs the same however many there are, for those the
// manager keeps and for joined ones it draws. A walk of the lists per entity would make eight
// times as many take some 64 times as long; the best of a few runs keeps a busy machine out.
TEST_F(EntityManagerTest, TheSceneEndsInTimeLinearInItsEntities) {
  constexpr int kCount = 2000;
  // Count of live counted objects before the test; each run must return to it, showing that Clear
  // deleted every probe the run made.
  const int32_t live = CCountBase::GetLiveCount();
  for (const bool joined : {false, true}) {
    SCOPED_TRACE(joined ? "joined and drawn" : "kept");
    const auto best = [&](int count) {
      double fastest = std::numeric_limits<double>::infinity();
      for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
          // No journal and an empty name, so the probes log nothing and the timing holds only the
          // manager's own work.
          auto* entity = new ProbeEntity(nullptr, "");
          if (joined)
            Manager().Add(entity);
          else
            Manager().Keep(entity);
        }
        Manager().Update(kFrameTime);
        Manager().Clear();
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        EXPECT_EQ(live, CCountBase::GetLiveCount());
      }
      return fastest;
    };
    const double small = best(kCount);
    const double large = best(8 * kCount);
    // 24 is three times the linear ratio of 8 and well under the 64 of a per-entity walk, so
    // timing noise alone does not fail the check.
    EXPECT_LT(large / small, 24.0) << small << " s for " << kCount << ", " << large << " s for " << 8 * kCount;
  }
}

TEST_F(EntityManagerTest, SelfRegisteringEntitiesJoinAndShutdownReportsNoSurvivors) {
  Tamberin::CAutoRegisterEntity* entity = Tamberin::CreateAutoRegisterEntity();
  entity->SetName("auto");
  Manager().Add(entity);  // as a factory that registers what it makes would
  Frame();
  EXPECT_EQ(entity, Manager().FindByName("auto"));
  Make("registered");
  Frame();
  // Resetting the engine tears down the manager, and both entities must be deleted with it for the
  // live count to reach zero.
  engine.reset();
  EXPECT_EQ(0, CCountBase::GetLiveCount());
  EXPECT_TRUE(Logged("app.log", "----HINT: EntityManager is destroyed (0)."));
}

}  // namespace
