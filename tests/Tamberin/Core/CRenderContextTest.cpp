// The render context's frame number and its state stack.
#include <gtest/gtest.h>

#include "Tamberin/Core/Elements/CRenderContext.h"

namespace {

using Tamberin::CRenderContext;

// Instance() points at a context only between that context's construction and its destruction;
// before and after, it is null.
TEST(CRenderContextTest, ExistsOnlyWhileTheApplicationHoldsIt) {
  EXPECT_EQ(nullptr, CRenderContext::Instance());
  {
    CRenderContext context;
    EXPECT_EQ(&context, CRenderContext::Instance());
  }
  EXPECT_EQ(nullptr, CRenderContext::Instance());
}

// The frame starts at 0 and counts up to 1000, and the 1001st NextFrame wraps it to 1 rather than
// 0. So 0 is seen only before the first NextFrame.
TEST(CRenderContextTest, FrameNumbersRunFromOneToAThousandAndNeverHitZeroAgain) {
  CRenderContext context;
  EXPECT_EQ(0, context.GetFrame());
  context.NextFrame();
  EXPECT_EQ(1, context.GetFrame());
  for (int i = 1; i < 1000; ++i) context.NextFrame();
  EXPECT_EQ(1000, context.GetFrame());
  context.NextFrame();
  EXPECT_EQ(1, context.GetFrame());
}

// Popping an empty stack is a no-op. Each PushState gives a new top whose values start at zero,
// and PopState restores the previous top pointer.
TEST(CRenderContextTest, StatesStackUpAndPoppingAnEmptyStackDoesNothing) {
  CRenderContext context;
  EXPECT_EQ(nullptr, context.TopState());
  context.PopState();
  context.PushState();
  Tamberin::CRenderState* first = context.TopState();
  ASSERT_NE(nullptr, first);
  for (float value : first->values) EXPECT_EQ(0.0f, value);
  context.PushState();
  EXPECT_NE(first, context.TopState());
  context.PopState();
  EXPECT_EQ(first, context.TopState());
}

}  // namespace
