#include "Tamberin/Core/CAmbientSoundTrack.h"

#include "Tamberin/Core/CAudioManager.h"

namespace OrrinFramework {

void CAmbientSoundTrack::ApplyVolume() { ApplyGroupVolume(Manager().GetSoundVolume()); }

}  // namespace OrrinFramework
