// What the movie fixtures' colours look like on screen, allowing for lossy coding.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "MovieFiles.h"
#include "platform/video/YCbCr.h"

namespace testsupport {

inline uint32_t Argb(Ycc colour) {
  return platform::YCbCrToArgb(uint32_t(colour.y) << 16 | uint32_t(colour.cb) << 8 | colour.cr);
}

// Each channel within a few steps: coding moves a flat colour a little.
inline ::testing::AssertionResult Looks(uint32_t expected, uint32_t pixel) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int(expected >> shift & 0xFF) - int(pixel >> shift & 0xFF)) > 12)
      return ::testing::AssertionFailure() << std::hex << pixel << " instead of " << expected;
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
