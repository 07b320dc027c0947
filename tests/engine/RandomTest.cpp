/*
 * Pins the engine's random generator to fixed results. Fixed seeds give fixed sequences of ints
 * and floats, and a one-value range or the full int range still uses up a step. A float can reach
 * the top of its range, and seed 0 seeds from the clock.
 */
#include <gtest/gtest.h>

#include <climits>

#include "EngineFixture.h"

namespace {

using RandomTest = EngineFixture;

TEST_F(RandomTest, GoldenSequenceForAFixedSeed) {
  vela->Random_SetSeed(12345);
  // The expected values are taken from the generator itself, so any change to its arithmetic shows
  // up here.
  const int expected[] = {0, 67, 40, 71, 76, 4};
  for (const int value : expected) EXPECT_EQ(value, vela->Random_NextInt(0, 99));

  vela->Random_SetSeed(777);
  const float floats[] = {-0.9214160442352295f, -0.8965133428573608f, 0.24620437622070312f, 0.6674753427505493f};
  for (const float value : floats) EXPECT_EQ(value, vela->Random_NextFloat(-1.0f, 1.0f));
}

TEST_F(RandomTest, ASingleValueRangeStillAdvancesTheSeed) {
  vela->Random_SetSeed(12345);
  EXPECT_EQ(5, vela->Random_NextInt(5, 5));
  // 67 is the second value of seed 12345, which proves that the 5..5 call consumed a step.
  EXPECT_EQ(67, vela->Random_NextInt(0, 99));
  // max - min + 1 wraps to 0 for the full range: min comes back instead of a division by zero.
  vela->Random_SetSeed(12345);
  EXPECT_EQ(INT_MIN, vela->Random_NextInt(INT_MIN, INT_MAX));
  EXPECT_EQ(67, vela->Random_NextInt(0, 99));
}

TEST_F(RandomTest, FloatsReachMaxWhenTheTopBitsAreAllOnes) {
  vela->Random_SetSeed(-1040583291);  // the next seed is 0xFFFF1234
  EXPECT_EQ(7.25f, vela->Random_NextFloat(2.5f, 7.25f));
}

TEST_F(RandomTest, SeedZeroTakesTheClock) {
  clock->Set(4242);
  vela->Random_SetSeed(0);
  const int fromClock = vela->Random_NextInt(0, 1 << 30);
  vela->Random_SetSeed(4242);
  // With the clock at 4242, seed 0 must match seed 4242 exactly.
  EXPECT_EQ(fromClock, vela->Random_NextInt(0, 1 << 30));
}

}  // namespace
