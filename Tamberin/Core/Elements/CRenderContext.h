// The frame number that lets per-frame work (element transforms, composition steps) happen at
// most once per rendered frame, and a stack of render states. The application makes the one
// context at start-up and deletes it at shutdown; Instance is null outside that span.
#pragma once

#include <deque>
#include <memory>

#include "Tamberin/Core/Elements/CRenderState.h"

namespace Tamberin {

class CRenderContext {
 public:
  CRenderContext();
  ~CRenderContext();
  CRenderContext(const CRenderContext&) = delete;
  CRenderContext& operator=(const CRenderContext&) = delete;

  static CRenderContext* Instance();

  // Runs 1..1000 and wraps to 1: 0 stays free to mean "never".
  void NextFrame();
  int GetFrame() const { return frame_; }

  void PushState();
  // Null when the stack is empty.
  CRenderState* TopState() const;
  void PopState();

 private:
  int frame_ = 0;
  std::deque<std::unique_ptr<CRenderState>> states_;
};

}  // namespace Tamberin
