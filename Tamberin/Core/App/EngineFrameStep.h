// The application's run-loop step, kept apart until the application object exists: the engine
// object's frame, then, once it wants to quit, a stop request. The frame that set the quit flag
// is still drawn; the next step takes the loop off the stack and ends the engine loop.
#pragma once

namespace OrrinFramework {
class CEngine;
}

namespace Tamberin {

class CRunLoop;

void EngineFrameStep(OrrinFramework::CEngine& engine, CRunLoop& loop);

}  // namespace Tamberin
