#include "scene/CFramesEffector.h"

#include <cmath>

#include "Tamberin/Core/Log/CGameLog.h"
#include "engine/Drawing/FrameTimes.h"
#include "scene/CGameObjectBase.h"
#include "scene/EntityManager.h"

namespace Tamberin {

namespace {

// Key frames span the whole int32 range: their differences are taken in 64 bits.
int32_t Sign(int64_t value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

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

void CFramesEffector::SetKey(float time, int32_t frame) {
  // Not a number, a time has no place among the others: the ordered keys would break.
  if (std::isnan(time)) {
    CGameLog::Instance().Warning("SetKey: a key time that is not a number is ignored");
    return;
  }
  keys_[time] = frame;
}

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
  const int64_t d = int64_t(current_->second) - animation.GetFrame();
  if (d != 0) {
    interval_ = std::fabs(current_->first / float(d));
    frameStep_ = Sign(d);
    return;
  }
  frameStep_ = 0;
  interval_ = current_->first;
  if (direction_ < 0 && keys_.size() > 1) interval_ = std::prev(keys_.end())->first - std::prev(keys_.end(), 2)->first;
}

double CFramesEffector::StepsToKey(const CAnimation& animation) const {
  const int64_t frames = animation.GetFrames(), frame = animation.GetFrame(), key = current_->second;
  if (frameStep_ == 0) return frame == key ? 1.0 : HUGE_VAL;
  // Stepping wraps within the frame count: a key outside it is never stepped onto.
  if (key < 0 || key >= frames) return HUGE_VAL;
  const int64_t ahead = (((key - frame) * frameStep_) % frames + frames) % frames;
  return double(ahead == 0 ? frames : ahead);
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
  // Where the track was at a key reached earlier in this update: a track that comes back there
  // went round whole within the update, and more whole rounds change nothing.
  Keys::iterator roundKey = keys_.end();
  int32_t roundDirection = 0;
  float roundTimer = 0.0f;
  bool roundCut = false;
  while (interval_ <= timer_ && !IsPaused() && !restartPending_) {
    if (interval_ <= 0.0f) {
      if (zeroIntervalUsed) break;
      zeroIntervalUsed = true;
      // No time between frames: straight to the key, which may lie outside the frame count.
      animation->SetFrame(current_->second);
      KeyReached();
      continue;
    }
    // The frame after as many steps as the timer holds, up to the key: computed, not stepped.
    const double toKey = StepsToKey(*animation);
    const double steps = SpendFrameTimes(timer_, interval_, toKey);
    const int64_t frames = animation->GetFrames();
    const int64_t moved = int64_t(std::fmod(steps, double(frames))) * frameStep_;
    animation->SetFrame(int32_t((animation->GetFrame() + moved % frames + frames) % frames));
    if (steps < toKey) break;
    KeyReached();
    if (roundKey == keys_.end()) {
      roundKey = current_;
      roundDirection = direction_;
      roundTimer = timer_;
    } else if (roundKey == current_ && roundDirection == direction_) {
      const float round = roundTimer - timer_;
      // A round the timer cannot tell from no time at all would never end: its time is dropped.
      if (roundCut || !(round > 0.0f)) {
        timer_ = 0.0f;
        break;
      }
      timer_ = std::fmod(timer_, round);
      roundTimer = timer_;
      roundCut = true;
    }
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
  const int64_t d = int64_t(current_->second) - previous->second;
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
