/*
 * Keeps one process-wide context. The newest one constructed is the one Instance returns, and a
 * destroyed context clears the pointer only if it is still that one.
 */
#include "Tamberin/Core/Elements/CRenderContext.h"

namespace Tamberin {

namespace {

CRenderContext* g_instance = nullptr;

}  // namespace

CRenderContext::CRenderContext() { g_instance = this; }

CRenderContext::~CRenderContext() {
  if (g_instance == this) g_instance = nullptr;
}

CRenderContext* CRenderContext::Instance() { return g_instance; }

void CRenderContext::NextFrame() {
  constexpr int kLastFrame = 1000;
  // The first call moves 0 to 1, and 1000 wraps to 1, so 0 is never a live frame.
  frame_ = frame_ >= kLastFrame ? 1 : frame_ + 1;
}

void CRenderContext::PushState() { states_.push_back(std::make_unique<CRenderState>()); }

CRenderState* CRenderContext::TopState() const { return states_.empty() ? nullptr : states_.back().get(); }

void CRenderContext::PopState() {
  if (!states_.empty()) states_.pop_back();
}

}  // namespace Tamberin
