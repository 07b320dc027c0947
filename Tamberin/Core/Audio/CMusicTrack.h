// A music piece, streamed from its file. It loops through the stream's own repeat, fades by
// default and is scaled by the manager's music volume.
#pragma once

#include "Tamberin/Core/Audio/CTrack.h"

namespace OrrinFramework {

class CMusicTrack : public CTrack {
 public:
  CMusicTrack(const std::string& name, const platform::OutputStreamPtr& stream, Tamberin::CAudioManager* manager);

  // Only while the stream plays: a stopped piece keeps the volume it was left with.
  void Update(float dt) override;
  void ApplyVolume() override;

  // Starts repeating from the bottom fade level when fading, or resumes a paused piece.
  void Play();
  // Fades out when fading; else stops and rewinds at once.
  void Stop();
};

}  // namespace OrrinFramework
