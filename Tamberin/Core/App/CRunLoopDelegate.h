// What a run loop tells its owner. The base does nothing.
#pragma once

namespace Tamberin {

class CInputEvent;
class CRunLoop;

class CRunLoopDelegate {
 public:
  virtual ~CRunLoopDelegate() = default;

  virtual void HandleInputEvent(CRunLoop*, CInputEvent*) {}
  // Before the loop goes on the stack.
  virtual void RunLoopWillStart(CRunLoop*) {}
  // After the loop left the stack.
  virtual void RunLoopDidStop(CRunLoop*) {}
  // Once a frame, with the engine's unscaled frame time.
  virtual void RunLoopStep(CRunLoop*, float) {}
};

}  // namespace Tamberin
