// A sound effect, decoded whole. It loops by starting itself again when it has ended, and is
// scaled by the manager's sound volume.
#pragma once

#include "Tamberin/Core/Audio/CTrack.h"

namespace OrrinFramework {

class CSoundTrack : public CTrack {
 public:
  using CTrack::CTrack;

  void Update(float dt) override;
  void ApplyVolume() override;

  // Starts, or resumes a paused sound; while `loop` is set, each end starts it again.
  void Play(bool loop);
  // Fades out when fading; else stops and rewinds at once and ends the loop.
  void Stop();

 private:
  bool loop_ = false;
};

}  // namespace OrrinFramework
