#include "Tamberin/Core/Audio/CSoundTrack.h"

#include "Tamberin/Core/Audio/CAudioManager.h"

namespace OrrinFramework {

void CSoundTrack::Update(float dt) {
  if (IsPaused()) return;
  // The restart keeps the fade where it is, so a looping sound can fade in and out like any other.
  if (loop_ && !StreamIsPlaying()) RestartStream();
  if (IsFading() && StepFade(dt)) {
    loop_ = false;  // the fade-out was a Stop
    return;
  }
  ApplyVolume();
}

void CSoundTrack::ApplyVolume() { ApplyGroupVolume(Manager().GetSoundVolume()); }

void CSoundTrack::Play(bool loop) {
  StartPlaying(false);
  loop_ = loop;
}

void CSoundTrack::Stop() {
  if (StopPlaying()) loop_ = false;
}

}  // namespace OrrinFramework
