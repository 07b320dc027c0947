#include "scene/CFramesEffector.h"

#include <cmath>

#include "Tamberin/Core/Log/CGameLog.h"
#include "scene/CGameObjectBase.h"
#include "scene/EntityManager.h"

namespace Tamberin {

namespace {

int32_t Sign(int32_t value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

}  // namespace

CFramesEffector::CFramesEffector() = default;

CFramesEffector::~CFramesEffector() = default;

CAnimation* CFramesEffector::Animation() const { return objectAlive_.expired() ? nullptr : object_->GetAnimation(); }

void CFramesEffector::AttachToGameObject(CGameObjectBase* object) {
  if (!object || !object->GetAnimation()) {
    CGameLog::Instance().Warning("AttachToGameObject: no animation to drive");
    return;
  }
  AttachTo(object);
  object_ = object;
  objectAlive_ = object->GetLifeline().Watch();
  CAnimation* animation = object->GetAnimation();
  animation->Stop();
  animation->SetFrame((mode_ & kBackwards) ? animation->GetFrames() - 1 : 0);
}

void CFramesEffector::SetMode(int32_t mode) {
  mode_ = mode;
  direction_ = (mode & kBackwards) ? -1 : 1;
  if (CAnimation* animation = Animation()) animation->SetFrame(direction_ < 0 ? animation->GetFrames() - 1 : 0);
}

void CFramesEffector::SetKey(float time, int32_t frame) { keys_[time] = frame; }

bool CFramesEffector::Play() {
  if (playing_) return true;
  CAnimation* animation = Animation();
  if (keys_.empty() || !GetParent() || !animation) return false;
  if (mode_ & kBackwards) {
    direction_ = -1;
    current_ = std::prev(keys_.end());
    animation->SetFrame(animation->GetFrames() - 1);
  } else {
    direction_ = 1;
    current_ = keys_.begin();
    animation->SetFrame(0);
  }
  SetFirstInterval(*animation);
  timer_ = -1.0f;
  playing_ = true;
  Go();
  return true;
}

void CFramesEffector::SetFirstInterval(const CAnimation& animation) {
  const int32_t d = current_->second - animation.GetFrame();
  if (d != 0) {
    interval_ = std::fabs(current_->first / float(d));
    frameStep_ = Sign(d);
    return;
  }
  frameStep_ = 0;
  interval_ = current_->first;
  if (direction_ < 0 && keys_.size() > 1) interval_ = std::prev(keys_.end())->first - std::prev(keys_.end(), 2)->first;
}

void CFramesEffector::Update(float dt) {
  if (!playing_) return;
  if (restartPending_) {
    restartPending_ = false;
    playing_ = false;
    if (!Play()) return;
  }
  CAnimation* animation = Animation();
  if (!animation) return;
  timer_ = timer_ == -1.0f ? 0.0f : timer_ + dt;
  // Ends when the track stops or restarts; a zero interval reaches its key once per update.
  bool zeroIntervalUsed = false;
  while (interval_ <= timer_ && !IsPaused() && !restartPending_) {
    if (interval_ <= 0.0f) {
      if (zeroIntervalUsed) break;
      zeroIntervalUsed = true;
      // No time between frames: straight to the key, which may lie outside the frame count.
      animation->SetFrame(current_->second);
      KeyReached();
      continue;
    }
    timer_ -= interval_;
    animation->SetFrame(animation->GetFrame() + frameStep_);
    if (animation->GetFrame() == current_->second) KeyReached();
  }
}

void CFramesEffector::KeyReached() {
  const bool atEnd = direction_ > 0 ? std::next(current_) == keys_.end() : current_ == keys_.begin();
  if (atEnd) {
    const bool forwards = direction_ > 0;
    switch (mode_) {
      case 4:
      case 5:
        if (forwards == (mode_ == 4))
          restartPending_ = true;
        else
          Stop();
        return;
      case 8:
      case 9:
        if (forwards != (mode_ == 8)) {
          Stop();
          return;
        }
        break;
      case 12:
      case 13:
        break;
      default:
        Stop();
        return;
    }
    direction_ = -direction_;  // a turn, then on to the next key the new way
  }
  MoveToNextKey();
}

void CFramesEffector::MoveToNextKey() {
  if (keys_.size() < 2) {
    Stop();
    return;
  }
  const Keys::iterator previous = current_;
  current_ = direction_ > 0 ? std::next(current_) : std::prev(current_);
  const int32_t d = current_->second - previous->second;
  const float t = current_->first - previous->first;
  if (d != 0) {
    interval_ = std::fabs(t / float(d));
    frameStep_ = Sign(d);
  } else {
    frameStep_ = 0;
    interval_ = std::fabs(t);
  }
}

CFramesEffector* CreateFramesEffector() {
  auto* effector = new CFramesEffector();
  if (OrrinFramework::EntityManager* manager = effector->GetManager()) manager->Add(effector);
  return effector;
}

}  // namespace Tamberin
