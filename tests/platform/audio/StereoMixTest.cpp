/*
 * Checks MixToStereo, which turns interleaved frames of any channel count into interleaved
 * left/right pairs. Mono is copied to both sides and stereo passes through. Wider frames are
 * scaled so that full-scale input on every channel stays within ±1.
 */
#include "platform/audio/StereoMix.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct MixCase {
  const char* what;
  int channels;
  std::vector<float> frame;
  float left;
  float right;
};

void PrintTo(const MixCase& c, std::ostream* out) { *out << c.what; }

class StereoMix : public testing::TestWithParam<MixCase> {};

TEST_P(StereoMix, OneFrame) {
  const MixCase& c = GetParam();
  // Filled with -9 so a side the mix never writes fails the expectation.
  float stereo[2] = {-9.0f, -9.0f};
  platform::MixToStereo(c.frame.data(), c.channels, 1, stereo);
  EXPECT_FLOAT_EQ(c.left, stereo[0]);
  EXPECT_FLOAT_EQ(c.right, stereo[1]);
}

// Channel 2 goes at half weight to each side, 0.5 × 0.5 = 0.25. With six channels at ±1, each side
// comes out at exactly ±1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StereoMix,
    testing::Values(MixCase{"mono on both sides", 1, {0.5f}, 0.5f, 0.5f},
                    MixCase{"stereo unchanged", 2, {0.25f, -0.75f}, 0.25f, -0.75f},
                    // Four channels: scale 1 / (1 + 0.5 * 2) = 0.5.
                    MixCase{"front left stays left", 4, {1.0f, 0.0f, 0.0f, 0.0f}, 0.5f, 0.0f},
                    MixCase{"front right stays right", 4, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.5f},
                    MixCase{"a further channel reaches both", 4, {0.0f, 0.0f, 1.0f, 0.0f}, 0.25f, 0.25f},
                    MixCase{"all full scale cannot clip", 6, {1, 1, 1, 1, 1, 1}, 1.0f, 1.0f},
                    MixCase{"all full scale negative", 6, {-1, -1, -1, -1, -1, -1}, -1.0f, -1.0f}),
    [](const testing::TestParamInfo<MixCase>& info) {
      std::string name = info.param.what;
      // gtest allows only letters, digits and underscores in parameter names, so other characters
      // become '_'.
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(StereoMixFrames, KeepsFramesApart) {
  const float in[] = {0.1f, 0.2f, 0.3f};
  float stereo[6] = {};
  // Three mono frames give six outputs, each value duplicated in its own frame, so no frame bleeds
  // into another.
  platform::MixToStereo(in, 1, 3, stereo);
  EXPECT_EQ((std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f}), std::vector<float>(stereo, stereo + 6));
}

}  // namespace
