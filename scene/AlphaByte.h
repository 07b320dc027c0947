// An alpha value times an opacity to the colour's top byte: truncated, held to 0..255, NaN as 0.
// Script-given opacities never overflow the conversion.
#pragma once

#include <cstdint>

namespace OrrinFramework {

inline uint32_t AlphaByte(float alpha) { return !(alpha > 0.0f) ? 0u : alpha >= 255.0f ? 255u : uint32_t(alpha); }

}  // namespace OrrinFramework
