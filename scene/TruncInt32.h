// Float to a 32-bit integer the way pixel values are meant: truncated toward zero, held to the
// integer range, NaN as 0. Script-given values never overflow the conversion.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace OrrinFramework {

inline int32_t TruncInt32(float value) {
  const double truncated = std::trunc(double(value));
  if (std::isnan(truncated)) return 0;
  if (truncated <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (truncated >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return int32_t(truncated);
}

}  // namespace OrrinFramework
