// Drives the frames of a game object's animation from a time track: each key maps a time to a
// frame, and the effector moves the animation one frame per step so that every key's frame is
// reached at its time. The frame after the steps an update holds is computed, not stepped to, so
// keys far apart cost no more than keys close together. The mode says where the track starts and
// what happens at its ends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "scene/CEffector.h"

namespace Tamberin {

class CAnimation;
class CGameObjectBase;

class CFramesEffector : public OrrinFramework::CEffector {
 public:
  // Mode bits and the end-of-track modes.
  static constexpr int32_t kBackwards = 1;

  CFramesEffector();
  ~CFramesEffector() override;

  void Update(float dt) override;

  // Bit 1 starts the track at its last key; 4, 5, 8, 9, 12 and 13 say what its ends do (restart
  // forwards or backwards, turn one way, turn both ways); any other mode stops at the end.
  virtual void SetMode(int32_t mode);
  // One frame per time: a key at the same time is replaced. A time that is not a number is
  // ignored with a warning.
  virtual void SetKey(float time, int32_t frame);
  // False without keys, a parent or an animation to drive; true and nothing more when playing
  // already, which a stop at the end of the track does not clear.
  virtual bool Play();

  // Attaches to the object and takes over its animation's clock. An object without an animation
  // is refused with a warning.
  void AttachToGameObject(CGameObjectBase* object);

 private:
  using Keys = std::map<float, int32_t>;

  // The object's animation while the object lives; the object may have replaced it since.
  CAnimation* Animation() const;
  void SetFirstInterval(const CAnimation& animation);
  // The steps from the animation's frame onto the current key's; infinite when none lands there.
  double StepsToKey(const CAnimation& animation) const;
  // The key is reached: the end-of-track action, or on to the next key.
  void KeyReached();
  void MoveToNextKey();

  Keys keys_;
  Keys::iterator current_ = keys_.end();
  int32_t mode_ = 0;
  float timer_ = -1.0f;
  bool restartPending_ = false;
  float interval_ = 0.0f;
  int32_t direction_ = 1;
  int32_t frameStep_ = 0;
  bool playing_ = false;
  CGameObjectBase* object_ = nullptr;
  std::weak_ptr<const void> objectAlive_;
};

// Handed to the entity manager; it starts unpaused but not playing.
CFramesEffector* CreateFramesEffector();

}  // namespace Tamberin
