// An ambient loop: a streamed, fading piece like music, scaled by the manager's sound volume.
#pragma once

#include "Tamberin/Core/Audio/CMusicTrack.h"

namespace OrrinFramework {

class CAmbientSoundTrack : public CMusicTrack {
 public:
  using CMusicTrack::CMusicTrack;

  void ApplyVolume() override;
};

}  // namespace OrrinFramework
