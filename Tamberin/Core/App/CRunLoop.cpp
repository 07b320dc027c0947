#include "Tamberin/Core/App/CRunLoop.h"

#include <algorithm>
#include <deque>

#include "Tamberin/Core/App/CRunLoopDelegate.h"

namespace Tamberin {

namespace {

std::deque<CRunLoop*>& Stack() {
  static std::deque<CRunLoop*> stack;
  return stack;
}

}  // namespace

void CRunLoop::Run() {
  if (delegate_) delegate_->RunLoopWillStart(this);
  // The owner keeps its own handle, and a loop outside any handle must not be deleted here.
  AddRef();
  Stack().push_back(this);
  running_ = true;
  vela_->State_SetFunc(velaFunc_Frame, &CRunLoop::FrameFunction);
  vela_->System_Start();
  // The engine loop also ends without a stop step (the window closed, the engine could not
  // start): the loop must not stay on the stack once its owner may delete it.
  if (running_) Leave();
  DropRef();
}

bool CRunLoop::Step() {
  if (stopRequested_) {
    Leave();
    return true;
  }
  const float dt = vela_->Timer_FrameDelta();
  if (delegate_) delegate_->RunLoopStep(this, dt);
  return false;
}

void CRunLoop::Leave() {
  std::deque<CRunLoop*>& stack = Stack();
  const auto found = std::find(stack.begin(), stack.end(), this);
  if (found != stack.end()) stack.erase(found);
  running_ = false;
  stopRequested_ = false;
  if (delegate_) delegate_->RunLoopDidStop(this);
}

bool CRunLoop::FrameFunction() {
  CRunLoop* current = Current();
  return current ? current->Step() : true;
}

CRunLoop* CRunLoop::Current() { return Stack().empty() ? nullptr : Stack().back(); }

void CRunLoop::ClearStack() { std::deque<CRunLoop*>().swap(Stack()); }

}  // namespace Tamberin
