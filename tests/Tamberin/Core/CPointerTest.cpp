/*
 * Tests the intrusive reference counting behind CPointer. A counted object starts at zero uses,
 * each handle to it adds one and each handle that goes drops one. When the last drop reaches zero
 * the object is deleted through the base class's virtual destructor, which Counted makes visible
 * by counting its own destructions. The tests also cover assignment, self-assignment, a stack
 * object whose count rises and falls, and a default CInvocationArg callback.
 */
#include <gtest/gtest.h>

#include "Tamberin/Core/Script/CInvocationArg.h"
#include "Tamberin/Core/Script/CPointer.h"
#include "Tamberin/Core/Script/Point.h"

namespace {

using Tamberin::CPointer;
using Tamberin::CRefCounter;

// Counts each run of its destructor in a caller-owned int, so a test can see whether, and how
// often, the last handle deleted it.
class Counted : public CRefCounter {
 public:
  explicit Counted(int* deletions) : deletions_(deletions) {}
  ~Counted() override { ++*deletions_; }

 private:
  int* deletions_;
};

// Trace: the object starts at 0 uses. first, second and third bring it to 3, leaving the inner
// scope brings it back to 1, and when first goes the count reaches 0 and the object is deleted
// exactly once.
TEST(CPointer, LastHandleDeletesThroughTheVirtualDestructor) {
  int deletions = 0;
  auto* object = new Counted(&deletions);
  EXPECT_EQ(0, object->GetRefCount());
  {
    CPointer<Counted> first(object);
    {
      // A handle of the base type shares the same count. When the object is deleted through it,
      // ~Counted still runs because the destructor is virtual.
      CPointer<CRefCounter> second(object);
      CPointer<Counted> third = first;
      EXPECT_EQ(3, object->GetRefCount());
    }
    EXPECT_EQ(1, object->GetRefCount());
    EXPECT_EQ(0, deletions);
  }
  EXPECT_EQ(1, deletions);
}

TEST(CPointer, AssignmentSwapsReferencesAndSurvivesSelfAssignment) {
  int deletions = 0;
  auto* a = new Counted(&deletions);
  auto* b = new Counted(&deletions);
  CPointer<Counted> handle(a);

  // Reassigning the object the handle already holds, and assigning the handle to itself, must
  // leave the count at 1. If the old use were dropped before the new one was added, the count
  // would pass through 0 and delete a.
  handle = a;
  handle = handle;
  EXPECT_EQ(1, a->GetRefCount()) << "the object a handle already holds keeps its count";
  EXPECT_EQ(0, deletions);

  handle = b;
  EXPECT_EQ(1, deletions) << "the previous object lost its last reference";
  EXPECT_EQ(b, handle.Get());
  handle = nullptr;
  EXPECT_FALSE(handle);
  EXPECT_EQ(2, deletions);
}

TEST(CPointer, DroppingABorrowedReferenceNeverDeletes) {
  int deletions = 0;
  // owned lives on the stack. AddRef followed by DropRef brings its count back to 0, and the test
  // expects no deletion in that case.
  Counted owned(&deletions);
  owned.AddRef();
  owned.DropRef();
  EXPECT_EQ(0, owned.GetRefCount());
  EXPECT_EQ(0, deletions);
}

TEST(CInvocationArg, BaseCallbackHasNoTargetAndDoesNothing) {
  // A default CInvocationArg<Point> reports no target, and invoking it must simply return.
  CPointer<Tamberin::CInvocationArg<Tamberin::Point>> callback(new Tamberin::CInvocationArg<Tamberin::Point>);
  EXPECT_EQ(nullptr, callback->GetTarget());
  callback->Invoke(Tamberin::Point(1.0f, 2.0f));
}

}  // namespace
