// Moves, turns, fades and scales its parent along key-framed tracks: seven channels of
// (time, value) keys, played forwards or backwards, once, in a loop or back and forth. Each
// channel moves at most one key per update, so a frame that jumps keys catches up one per frame.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "scene/CEffector.h"

namespace OrrinFramework {

class CAnimationEffector : public CEffector {
 public:
  // Mode bits; a mode with neither loop nor back-and-forth plays once.
  enum { kBackwards = 1, kOnce = 2, kLoop = 4, kBackAndForth = 8 };
  // Channels are numbered from 1.
  enum { kX = 1, kY, kAngle, kOpacity, kScale, kScaleX, kScaleY, kChannelCount = kScaleY };

  CAnimationEffector();
  ~CAnimationEffector() override;

  void Update(float dt) override;

  // Replaces a key of the same time. A channel outside 1..7 is ignored with a warning.
  void SetKey(int channel, float time, float value);
  // Durations stay.
  void EraseAllKeys();
  void SetMode(int mode) { mode_ = mode; }
  int GetMode() const { return mode_; }
  void SetDestroysOnEnd(bool destroys) { destroysOnEnd_ = destroys; }
  bool IsDestroysOnEnd() const { return destroysOnEnd_; }
  void SetAnimationTime(float seconds) { duration_ = seconds; }
  float GetAnimationTime() const { return duration_; }
  // Key positions stay where they were.
  void SetCurrentTime(float seconds) { currentTime_ = seconds; }
  float GetCurrentTime() const { return currentTime_; }
  void SetSmoothMode(int channel, bool smooth);
  // False for a channel outside 1..7.
  bool IsSmoothMode(int channel) const;
  // The keys of a channel in their current order; empty for a channel outside 1..7.
  std::vector<std::pair<float, float>> GetKeys(int channel) const;

  // Without a parent these do nothing.
  void Play();
  void Resume();
  // The first (last) key values applied, the clock at the start (end), paused.
  void SetToStart();
  void SetToFinish();

 protected:
  void PrepareKeys();

 private:
  using Key = std::pair<float, float>;  // time, value
  // A replaced key stays in keys, no longer its time's key, until the keys are next read or the
  // replaced ones outnumber the kept: replacing costs no more than setting.
  struct Channel {
    explicit Channel(void (CAnimationEffector::*setter)(float)) : apply(setter) {}
    // Makes the key at i its time's key.
    void Place(size_t i);
    bool Kept(size_t i) const;
    std::vector<Key> KeptKeys() const;
    void DropReplaced();
    // Places every key anew once they have moved.
    void Index();

    void (CAnimationEffector::*apply)(float);
    std::vector<Key> keys;
    // Where each time's key stands in keys; times that are not a number are never found.
    std::unordered_map<float, size_t> positions;
    size_t replaced = 0;
    int index = -1;
    bool smooth = true;
  };

  Channel* FindChannel(int channel, const char* operation);
  // Before the keys are read by position.
  void DropReplacedKeys();
  void StepForwards(Channel& channel);
  void StepBackwards(Channel& channel);
  void ReachEnd();
  void ReachStart();
  // Nothing reaches a missing parent.
  void Apply(const Channel& channel, float value) {
    if (GetParent()) (this->*channel.apply)(value);
  }

  void ApplyX(float v);
  void ApplyY(float v);
  void ApplyAngle(float v);
  void ApplyOpacity(float v);
  void ApplyScale(float v);
  void ApplyScaleX(float v);
  void ApplyScaleY(float v);

  std::vector<Channel> channels_;
  float duration_ = 0.0f;
  float currentTime_ = 0.0f;
  int mode_ = kOnce;
  int screenCoordinates_ = 0;
  bool destroysOnEnd_ = false;
};

}  // namespace OrrinFramework
