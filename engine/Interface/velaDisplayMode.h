// Back-buffer formats as the engine ranks and names them, and the choice of the full-screen format
// from the adapter's modes. Pure functions, so the choice is tested over made-up mode lists.
#pragma once

#include <vector>

#include "platform/GraphicsDevice.h"

// 0 for anything that is no back-buffer format, then R5G6B5 1, X1R5G5B5 2, A1R5G5B5 3,
// X8R8G8B8 4, A8R8G8B8 5.
int velaFormatRank(platform::PixelFormat format);
// The name written to the log ("UNKNOWN" for rank 0).
const char* velaFormatName(platform::PixelFormat format);
// 16 for the formats ranked below X8R8G8B8, else 32.
int velaColorDepth(platform::PixelFormat format);
// The highest-ranked format among the modes of exactly width x height; a colour depth of 16 only
// lets the 16-bit formats count. Unknown when none fits.
platform::PixelFormat velaChooseFullScreenFormat(const std::vector<platform::DisplayMode>& modes, int width,
                                                 int height, int colorDepth);
