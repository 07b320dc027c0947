// A sound effect of the audio manager placed in the entity tree. It never draws. While cyclic it
// starts the sound again each frame after it ended; the entity's Stop and Go (a hidden screen's)
// interrupt and resume it, unless the script stopped or paused it meanwhile.
#pragma once

#include <string>

#include "Tamberin/Core/Audio/CSoundTrack.h"
#include "scene/CEntity.h"

namespace OrrinFramework {

class CSoundEntity : public CEntity {
 public:
  // Finds the sound by name; without it every operation does nothing or gives its default.
  explicit CSoundEntity(const std::string& name);
  // Stops the sound (a fade-out when the track fades).
  ~CSoundEntity() override;

  void Update(float dt) override;
  void Stop() override;
  void Go() override;

  void PlaySound(bool cyclic);
  void StopSound();
  void PauseSound();
  void SetCyclic(bool cyclic) { cyclic_ = cyclic; }
  // Kept within [0.001, 0.999]; the track gets it times the manager's sound volume, and the track
  // applies that sound volume once more when it plays.
  void SetVolume(float volume);
  bool IsPlaying() const;
  void SetFading(bool fading);
  bool IsFading() const;
  void SetFadingRate(float rate);
  // 1.0 without a sound.
  float GetFadingRate() const;

 private:
  bool cyclic_ = false;
  bool halted_ = false;
  bool stopped_ = true;
  float volume_ = 1.0f;
  std::string name_;
  CSoundTrack* track_ = nullptr;
};

CSoundEntity* CreateSoundEntity(const std::string& name);

}  // namespace OrrinFramework
