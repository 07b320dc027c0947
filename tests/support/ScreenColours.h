// Comparing a screenshot's pixel with the colour the content puts there.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace testsupport {

// Each channel of 0xRRGGBB within 8 steps: filtering and blending move a colour a little. A pixel
// of a missing picture (0xFF000000) matches nothing.
inline ::testing::AssertionResult Near(uint32_t expected, uint32_t pixel) {
  if (pixel > 0xFFFFFFu) return ::testing::AssertionFailure() << "no picture";
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int(expected >> shift & 0xFF) - int(pixel >> shift & 0xFF)) > 8)
      return ::testing::AssertionFailure() << std::hex << pixel << " instead of " << expected;
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
