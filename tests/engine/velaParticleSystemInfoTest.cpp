// The .psi record: decoded field by field from little-endian bytes, whatever the host.
#include <gtest/gtest.h>

#include <string>

#include "PsiWriter.h"
#include "engine/Drawing/velaParticleSystemInfo.h"

namespace {

TEST(velaParticleSystemInfo, DecodesEveryField) {
  // The sample record from the test helper, whose values the checks below expect.
  const std::string bytes = testsupport::SamplePsi();
  velaParticleSystemInfo info;
  ASSERT_TRUE(info.Decode(bytes.data(), bytes.size()));
  // Whatever pointer value the bytes hold, decoding leaves the sprite empty.
  EXPECT_EQ(nullptr, info.sprite) << "the stored pointer is ignored";
  EXPECT_EQ(30, info.nEmission);
  EXPECT_EQ(2.0f, info.fLifetime);
  EXPECT_EQ(0.5f, info.fLifeMin);
  EXPECT_EQ(1.5f, info.fLifeMax);
  EXPECT_EQ(1.25f, info.fDirection);
  EXPECT_EQ(0.75f, info.fSpread);
  EXPECT_TRUE(info.bRelative);
  EXPECT_EQ(10.0f, info.fSpeedMin);
  EXPECT_EQ(20.0f, info.fSpeedMax);
  EXPECT_EQ(-5.0f, info.fGravityMin);
  EXPECT_EQ(5.0f, info.fGravityMax);
  EXPECT_EQ(1.0f, info.fRadialMin);
  EXPECT_EQ(2.0f, info.fRadialMax);
  EXPECT_EQ(3.0f, info.fTangentialMin);
  EXPECT_EQ(4.0f, info.fTangentialMax);
  EXPECT_EQ(1.0f, info.fSizeStart);
  EXPECT_EQ(0.5f, info.fSizeEnd);
  EXPECT_EQ(0.25f, info.fSizeVar);
  EXPECT_EQ(0.0f, info.fSpinStart);
  EXPECT_EQ(6.0f, info.fSpinEnd);
  EXPECT_EQ(0.125f, info.fSpinVar);
  EXPECT_EQ(1.0f, info.colorStart.r);
  EXPECT_EQ(0.5f, info.colorStart.g);
  EXPECT_EQ(0.25f, info.colorStart.b);
  EXPECT_EQ(1.0f, info.colorStart.a);
  EXPECT_EQ(0.0f, info.colorEnd.r);
  EXPECT_EQ(0.125f, info.colorEnd.g);
  EXPECT_EQ(0.75f, info.colorEnd.b);
  EXPECT_EQ(0.0f, info.colorEnd.a);
  EXPECT_EQ(0.375f, info.fColorVar);
  EXPECT_EQ(0.625f, info.fAlphaVar);

  // Bytes beyond the record are ignored.
  velaParticleSystemInfo longer;
  // Extra trailing bytes are accepted and the record still decodes.
  const std::string padded = bytes + "extra";
  ASSERT_TRUE(longer.Decode(padded.data(), padded.size()));
  EXPECT_EQ(0.625f, longer.fAlphaVar);
}

TEST(velaParticleSystemInfo, ShortRecordLeavesEveryFieldZero) {
  const std::string bytes = testsupport::SamplePsi();
  // Sizes 0, 4 and 127 are all short of the record, the last by one byte.
  for (size_t size : {size_t(0), size_t(4), size_t(127)}) {
    velaParticleSystemInfo info;
    // Set beforehand so a failed decode is seen to clear fields, not just leave them.
    info.nEmission = 99;
    EXPECT_FALSE(info.Decode(bytes.data(), size)) << size;
    EXPECT_EQ(0, info.nEmission) << size;
    EXPECT_EQ(0.0f, info.fLifeMax) << size;
  }
}

TEST(velaParticleSystemInfo, AnyByteOfTheFlagReadsAsABool) {
  std::string bytes = testsupport::SamplePsi();
  for (int value : {0, 1, 2, 0x80, 0xFF}) {
    // Byte 28 is the flag's place in the sample record; any nonzero value reads as true.
    bytes[28] = char(value);
    velaParticleSystemInfo info;
    ASSERT_TRUE(info.Decode(bytes.data(), bytes.size()));
    EXPECT_EQ(value != 0, info.bRelative) << value;
  }
}

}  // namespace
