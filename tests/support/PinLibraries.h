// Keeps every library loaded right now mapped until the process ends. Graphics drivers loaded
// behind the window system leak a little at shutdown; once their libraries are unloaded the leak
// report cannot name them and so cannot be suppressed. Pinned, they stay nameable.
#pragma once

namespace testsupport {

void PinLoadedLibraries();

}  // namespace testsupport
