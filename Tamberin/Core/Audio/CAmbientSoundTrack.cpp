/*
 * Ambient loops scale by the manager's sound volume, not its music volume.
 */
#include "Tamberin/Core/Audio/CAmbientSoundTrack.h"

#include "Tamberin/Core/Audio/CAudioManager.h"

namespace OrrinFramework {

void CAmbientSoundTrack::ApplyVolume() { ApplyGroupVolume(Manager().GetSoundVolume()); }

}  // namespace OrrinFramework
