// A loop that the engine steps once a frame. Running loops form a stack whose top is stepped;
// `Run` puts the loop on it, installs the loop's frame function in the engine and runs the engine
// loop until the delegate asks for a stop. The step after the request takes the loop off the
// stack and ends the engine loop, so the frame that asked is still drawn.
#pragma once

#include "Tamberin/Core/Script/CRefCounter.h"
#include "engine/Interface/velaEngineRef.h"

namespace Tamberin {

class CRunLoopDelegate;

class CRunLoop : public CRefCounter {
 public:
  CRunLoop() = default;

  // Not owned; called back until the loop stops.
  void SetDelegate(CRunLoopDelegate* delegate) { delegate_ = delegate; }

  // Returns when the loop has stopped.
  void Run();
  // One frame; true ends the engine loop.
  bool Step();
  // The next step takes the loop off the stack.
  void RequestStop() { stopRequested_ = true; }
  bool IsRunning() const { return running_; }

  // The engine frame function: steps the top loop; with no loop running it ends the engine loop.
  static bool FrameFunction();
  // The top of the stack, null when no loop runs.
  static CRunLoop* Current();
  static void ClearStack();

 private:
  // Off the stack, flags cleared, delegate told.
  void Leave();

  bool running_ = false;
  bool stopRequested_ = false;
  CRunLoopDelegate* delegate_ = nullptr;
  velaEngineRef vela_;
};

}  // namespace Tamberin
