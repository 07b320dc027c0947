// What the engine object needs to make the entity manager at start-up and to count the scene
// objects that outlived it at shutdown. The application hands it to the engine before start-up.
#pragma once

#include "Tamberin/Core/App/IEntityManager.h"

namespace OrrinFramework {

SEntityManagerHook MakeEntityManagerHook();

}  // namespace OrrinFramework
