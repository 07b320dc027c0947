// Scheduling of the calling thread.
#pragma once

namespace platform {

// The thread runs only when nothing else wants the processor; false when the system refused.
bool LowerCurrentThreadToIdle();

}  // namespace platform
