/*
 * Binds one named music piece of the audio manager to an entity: the constructor looks it up once,
 * and every method forwards to that track, doing nothing or returning false or 1.0 when none was
 * found.
 */
#include "scene/CMusicEntity.h"

#include <algorithm>

#include "Tamberin/Core/Audio/CAudioManager.h"
#include "Tamberin/Core/App/CEngine.h"
#include "scene/EntityManager.h"

namespace OrrinFramework {

CMusicEntity::CMusicEntity(const std::string& name) : name_(name) {
  SetVisible(false);
  Tamberin::CAudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr;
  if (audio && !name.empty()) track_ = audio->FindMusic(name);
}

// Fading is cleared first so Stop ends the piece now instead of fading out after the entity is
// gone.
CMusicEntity::~CMusicEntity() {
  if (!track_) return;
  track_->SetFading(false);
  track_->Stop();
}

void CMusicEntity::PlayMusic(bool fade) {
  if (!track_) return;
  track_->SetFading(fade);
  track_->Play();
}

void CMusicEntity::StopMusic(bool fade) {
  if (!track_) return;
  track_->SetFading(fade);
  track_->Stop();
}

void CMusicEntity::PauseMusic() {
  if (track_) track_->Pause();
}

void CMusicEntity::SetVolume(float volume) {
  // For example 1.4 reaches the track as 1.0 and -0.2 as 0.
  if (track_) track_->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

void CMusicEntity::SetFadingRate(float rate) {
  if (track_) track_->SetFadingRate(rate);
}

float CMusicEntity::GetFadingRate() const { return track_ ? track_->GetFadingRate() : 1.0f; }

bool CMusicEntity::IsPlaying() const { return track_ && track_->GetStream() && track_->GetStream()->isPlaying(); }

bool CMusicEntity::IsFading() const { return track_ && track_->IsFading(); }

CMusicEntity* CreateMusicEntity(const std::string& name) {
  auto* entity = new CMusicEntity(name);
  if (EntityManager* manager = entity->GetManager()) manager->Add(entity);
  return entity;
}

}  // namespace OrrinFramework
