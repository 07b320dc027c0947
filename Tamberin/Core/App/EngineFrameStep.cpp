#include "Tamberin/Core/App/EngineFrameStep.h"

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/App/CRunLoop.h"

namespace Tamberin {

void EngineFrameStep(OrrinFramework::CEngine& engine, CRunLoop& loop) {
  // The engine object reads its own scaled frame time.
  if (engine.FrameCallback()) loop.RequestStop();
}

}  // namespace Tamberin
