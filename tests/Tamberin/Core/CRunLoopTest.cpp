/*
 * Tests CRunLoop on the engine fixture. A RecordingDelegate logs start, step and stop, and the
 * fixture's render callback logs render, so each test checks the order of these calls. The cases
 * are a stop requested inside a step, an empty loop stack ending the engine loop, a nested engine
 * loop that swaps the frame function and puts it back, and an engine-side close. The file also
 * covers EngineFrameStep driving a CEngine until its quit flag is set, and the mapping of engine
 * input records to CInputEvent types.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../engine/EngineFixture.h"
#include "TempFolder.h"
#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/App/CInputEvent.h"
#include "Tamberin/Core/Script/CPointer.h"
#include "Tamberin/Core/App/CRunLoop.h"
#include "Tamberin/Core/App/CRunLoopDelegate.h"
#include "Tamberin/Core/App/EngineFrameStep.h"
#include "platform/fake/FakeAudioDevice.h"

namespace {

using Tamberin::CPointer;
using Tamberin::CRunLoop;

// RecordingDelegate checks that the loop is not yet running when it is told of the start. onStep
// lets a test act from inside a step.
class RecordingDelegate : public Tamberin::CRunLoopDelegate {
 public:
  void RunLoopWillStart(CRunLoop* loop) override {
    calls.push_back("start");
    EXPECT_FALSE(loop->IsRunning());
  }
  void RunLoopDidStop(CRunLoop*) override { calls.push_back("stop"); }
  void RunLoopStep(CRunLoop* loop, float) override {
    calls.push_back("step");
    if (onStep) onStep(loop);
  }

  std::vector<std::string> calls;
  std::function<void(CRunLoop*)> onStep;
};

class CRunLoopTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Initiate();
    OnRender([this] {
      calls().push_back("render");
      return false;
    });
    loop->SetDelegate(&delegate);
  }
  void TearDown() override {
    // Empties the loop stack, so no loop stays current for the next test even if this one ends
    // mid-run.
    CRunLoop::ClearStack();
    EngineFixture::TearDown();
  }
  std::vector<std::string>& calls() { return delegate.calls; }

  RecordingDelegate delegate;
  CPointer<CRunLoop> loop{new CRunLoop};
};

// Trace: start, then one step that requests the stop, then that frame's render, then stop.
// Afterwards the loop is off the stack and back to one use, the handle in loop.
TEST_F(CRunLoopTest, StopInTheFirstStepGivesTwoFramesAndOneRender) {
  delegate.onStep = [](CRunLoop* running) {
    EXPECT_EQ(running, CRunLoop::Current());
    running->RequestStop();
  };
  loop->Run();
  EXPECT_EQ((std::vector<std::string>{"start", "step", "render", "stop"}), calls());
  EXPECT_EQ(nullptr, CRunLoop::Current());
  EXPECT_FALSE(loop->IsRunning());
  EXPECT_EQ(1, loop->GetRefCount()) << "only the owner's handle remains";
}

// With no loop pushed, FrameFunction ends the engine loop on its first call, before anything is
// rendered.
TEST_F(CRunLoopTest, EmptyStackEndsTheEngineLoopAtOnce) {
  EXPECT_EQ(nullptr, CRunLoop::Current());
  vela->State_SetFunc(velaFunc_Frame, &CRunLoop::FrameFunction);
  ASSERT_TRUE(vela->System_Start());
  EXPECT_TRUE(calls().empty()) << "no frame was drawn";
}

// State for InnerFrame. The engine calls it as a plain frame function, so it cannot capture test
// locals.
bool g_innerDone = false;
velaCallback g_savedFrame = nullptr;

// Returns false to keep the inner engine loop running until the third render sets g_innerDone. It
// then puts back the saved frame function and calls System_Release before returning true.
bool InnerFrame() {
  if (!g_innerDone) return false;
  VELA* vela = velaAcquireInternal();
  vela->State_SetFunc(velaFunc_Frame, g_savedFrame);
  vela->System_Release();
  return true;
}

// Step 1 starts a second engine loop inside the step, using InnerFrame. The expected list has four
// renders and no step until it ends, and CRunLoop::FrameFunction must be back in place afterwards.
// Steps 2 and 3 render once each, and step 3 requests the stop.
TEST_F(CRunLoopTest, NestedEngineLoopRestoresTheSavedFrameFunction) {
  int rendersWhileBlocked = 0;
  int steps = 0;
  delegate.onStep = [&](CRunLoop* running) {
    if (++steps == 1) {
      // Suspend the run loop the way a blocked console does.
      g_innerDone = false;
      g_savedFrame = vela->State_GetFunc(velaFunc_Frame);
      vela->State_SetFunc(velaFunc_Frame, &InnerFrame);
      OnRender([&] {
        calls().push_back("render");
        if (++rendersWhileBlocked == 3) g_innerDone = true;
        return false;
      });
      vela->System_Start();
      EXPECT_EQ(&CRunLoop::FrameFunction, vela->State_GetFunc(velaFunc_Frame));
    } else if (steps == 3) {
      running->RequestStop();
    }
  };
  loop->Run();
  EXPECT_EQ((std::vector<std::string>{"start", "step", "render", "render", "render", "render", "step", "render",
                                      "step", "render", "stop"}),
            calls())
      << "no step while blocked; drawing goes on";
}

TEST_F(CRunLoopTest, LoopLeavesTheStackWhenTheEngineLoopEndsWithoutItsStop) {
  // A Close message ends the engine loop without RequestStop. Run must still take the loop off the
  // stack and report stop.
  window->Post(Message(platform::WindowMessageType::Close));
  loop->Run();
  EXPECT_EQ(nullptr, CRunLoop::Current());
  EXPECT_FALSE(loop->IsRunning());
  EXPECT_EQ("stop", calls().back());
}

// Sets quit_ on its first update and counts updates and renders. It opens a fake audio device.
class QuittingEngine : public OrrinFramework::CEngine {
 public:
  explicit QuittingEngine(const std::string& folder) {
    dataFolder_ = folder;
    openAudioDevice_ = [] { return std::make_shared<platform::FakeAudioDevice>(); };
  }
  bool Update(float) override {
    ++updates;
    quit_ = true;
    return false;
  }
  bool Render() override {
    ++renders;
    return false;
  }
  int updates = 0;
  int renders = 0;
};

class EngineDelegate : public Tamberin::CRunLoopDelegate {
 public:
  explicit EngineDelegate(OrrinFramework::CEngine& engine) : engine_(engine) {}
  void RunLoopStep(CRunLoop* loop, float) override { Tamberin::EngineFrameStep(engine_, *loop); }

 private:
  OrrinFramework::CEngine& engine_;
};

using EngineFrameStepTest = EngineFixture;

// EngineFrameStep runs one engine frame per step. Once quit_ is set, it stops the loop only after
// that frame's render, so exactly one update and one render are seen.
TEST_F(EngineFrameStepTest, QuitFlagStopsTheLoopAfterItsFrameIsDrawn) {
  testsupport::TempFolder data;
  QuittingEngine engine(data.Path());
  ASSERT_TRUE(engine.Initialize());
  EngineDelegate delegate(engine);
  CPointer<CRunLoop> loop(new CRunLoop);
  loop->SetDelegate(&delegate);
  loop->Run();
  EXPECT_EQ(1, engine.updates);
  EXPECT_EQ(1, engine.renders) << "the engine's own render callback drew the frame that quit";
  EXPECT_EQ(nullptr, CRunLoop::Current());
}

TEST(CInputEvent, EngineEventsMapToTheResponderTypes) {
  struct Case {
    int type;
    int key;
    int expected;
  };
  // Mouse buttons 1 and 2 map to separate down and up types, while button 4 and type 0 map to 0.
  // The wheel, x and y values are copied for every case.
  const Case cases[] = {
      {INPUT_KEYDOWN, 'A', 7}, {INPUT_KEYUP, 'A', 8},   {INPUT_MBUTTONDOWN, 1, 1}, {INPUT_MBUTTONDOWN, 2, 3},
      {INPUT_MBUTTONUP, 1, 2}, {INPUT_MBUTTONUP, 2, 4}, {INPUT_MBUTTONDOWN, 4, 0}, {INPUT_MOUSEMOVE, 0, 5},
      {INPUT_MOUSEWHEEL, 0, 6}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    velaInputRecord record;
    record.type = c.type;
    record.key = c.key;
    record.wheel = -2;
    record.x = 3.5f;
    record.y = 4.5f;
    Tamberin::CInputEvent event;
    event.FromEngineEvent(record);
    EXPECT_EQ(c.expected, event.type) << c.type << "/" << c.key;
    EXPECT_EQ(-2, event.value);
    EXPECT_FLOAT_EQ(3.5f, event.x);
    EXPECT_FLOAT_EQ(4.5f, event.y);
  }
}

}  // namespace
