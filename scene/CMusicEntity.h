// A music piece of the audio manager placed in the entity tree. It never draws, and acts on its
// track directly: the manager's current piece stays as it was.
#pragma once

#include <string>

#include "Tamberin/Core/Audio/CMusicTrack.h"
#include "scene/CEntity.h"

namespace OrrinFramework {

class CMusicEntity : public CEntity {
 public:
  // Finds the piece by name; without it every operation does nothing or gives its default.
  explicit CMusicEntity(const std::string& name);
  // Stops and rewinds the piece at once, even in the middle of a fade-out.
  ~CMusicEntity() override;

  void PlayMusic(bool fade);
  void StopMusic(bool fade);
  void PauseMusic();
  // Clamped to [0, 1].
  void SetVolume(float volume);
  void SetFadingRate(float rate);
  // 1.0 without a piece.
  float GetFadingRate() const;
  bool IsPlaying() const;
  bool IsFading() const;

 private:
  std::string name_;
  CMusicTrack* track_ = nullptr;
};

CMusicEntity* CreateMusicEntity(const std::string& name);

}  // namespace OrrinFramework
