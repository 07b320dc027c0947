/*
 * Music pieces fade by default from construction. Each frame a piece that is playing and not
 * paused steps its fade, then reapplies the music volume unless a fade-out has just ended.
 */
#include "Tamberin/Core/Audio/CMusicTrack.h"

#include "Tamberin/Core/Audio/CAudioManager.h"

namespace OrrinFramework {

CMusicTrack::CMusicTrack(const std::string& name, const platform::OutputStreamPtr& stream,
                         Tamberin::CAudioManager* manager)
    : CTrack(name, stream, manager) {
  SetFading(true);
}

void CMusicTrack::Update(float dt) {
  if (!StreamIsPlaying() || IsPaused()) return;
  if (IsFading() && StepFade(dt)) return;
  ApplyVolume();
}

void CMusicTrack::ApplyVolume() { ApplyGroupVolume(Manager().GetMusicVolume()); }

void CMusicTrack::Play() { StartPlaying(true); }

void CMusicTrack::Stop() { StopPlaying(); }

}  // namespace OrrinFramework
