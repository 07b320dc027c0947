/*
 * Drives a named sound of the audio manager with two flags: stopped_ marks a stop or pause from
 * the script, halted_ an interruption by the entity's Stop. Update restarts a cyclic sound only
 * when neither is set, and Go resumes only a halted sound the script has not stopped.
 */
#include "scene/CSoundEntity.h"

#include <algorithm>

#include "Tamberin/Core/Audio/CAudioManager.h"
#include "Tamberin/Core/App/CEngine.h"
#include "scene/EntityManager.h"

namespace OrrinFramework {

CSoundEntity::CSoundEntity(const std::string& name) : name_(name) {
  SetVisible(false);
  Tamberin::CAudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr;
  if (audio && !name.empty()) track_ = audio->FindSound(name);
}

CSoundEntity::~CSoundEntity() {
  if (track_) track_->Stop();
}

void CSoundEntity::PlaySound(bool cyclic) {
  if (track_) track_->Play(false);
  // Clearing stopped_ leaves halted_ alone: a halted entity plays now but waits for Go before
  // cyclic restarts begin.
  stopped_ = false;
  cyclic_ = cyclic;
}

void CSoundEntity::StopSound() {
  if (track_) track_->Stop();
  stopped_ = true;
}

void CSoundEntity::PauseSound() {
  if (track_) track_->Pause();
  stopped_ = true;
}

void CSoundEntity::SetVolume(float volume) {
  // The unclamped argument is compared with the clamped value, so SetVolume(2.0) reapplies 0.999
  // on each call while SetVolume(1.0) on a new entity returns at once.
  if (volume == volume_) return;
  volume_ = std::clamp(volume, 0.001f, 0.999f);
  // The track applies the sound volume again when it plays, so it counts twice here.
  Tamberin::CAudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr;
  if (track_ && audio) track_->SetVolume(volume_ * audio->GetSoundVolume());
}

bool CSoundEntity::IsPlaying() const { return track_ && track_->GetStream() && track_->GetStream()->isPlaying(); }

void CSoundEntity::SetFading(bool fading) {
  if (track_) track_->SetFading(fading);
}

bool CSoundEntity::IsFading() const { return track_ && track_->IsFading(); }

void CSoundEntity::SetFadingRate(float rate) {
  if (track_) track_->SetFadingRate(rate);
}

float CSoundEntity::GetFadingRate() const { return track_ ? track_->GetFadingRate() : 1.0f; }

void CSoundEntity::Update(float) {
  if (!track_ || halted_ || stopped_) return;
  if (!IsPlaying() && cyclic_) track_->Play(false);
}

// Neither touches the paused flag: a halted sound entity has nothing else to update.
void CSoundEntity::Stop() {
  // A sound that already ended is not marked halted, so Go will not replay it.
  if (!IsPlaying()) return;
  track_->GetStream()->stop();
  halted_ = true;
}

void CSoundEntity::Go() {
  if (!track_ || !halted_ || stopped_) return;
  track_->Play(false);
  halted_ = false;
}

CSoundEntity* CreateSoundEntity(const std::string& name) {
  auto* entity = new CSoundEntity(name);
  if (EntityManager* manager = entity->GetManager()) manager->Add(entity);
  return entity;
}

}  // namespace OrrinFramework
