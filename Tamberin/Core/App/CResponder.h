// A link in the chain that input events would travel along. The handlers answer "not handled"
// (the two reserved ones "handled"); no class overrides them yet.
#pragma once

namespace Tamberin {

class CInputEvent;

class CResponder {
 public:
  virtual ~CResponder() = default;

  virtual bool Reserved0(CInputEvent*) { return false; }
  virtual bool OnLeftMouseDown(CInputEvent*) { return false; }
  virtual bool OnLeftMouseUp(CInputEvent*) { return false; }
  virtual bool OnRightMouseDown(CInputEvent*) { return false; }
  virtual bool OnRightMouseUp(CInputEvent*) { return false; }
  virtual bool OnMouseMove(CInputEvent*) { return false; }
  virtual bool OnMouseEnter(CInputEvent*) { return false; }
  virtual bool OnMouseLeave(CInputEvent*) { return false; }
  virtual bool OnMouseWheel(CInputEvent*) { return false; }
  virtual bool OnKeyDown(CInputEvent*) { return false; }
  virtual bool OnKeyUp(CInputEvent*) { return false; }
  virtual bool Reserved11() { return true; }
  virtual bool Reserved12() { return true; }

  CResponder* GetNextResponder() const { return next_; }
  void SetNextResponder(CResponder* next) { next_ = next; }

 private:
  CResponder* next_ = nullptr;
};

}  // namespace Tamberin
