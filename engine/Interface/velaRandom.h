// The engine's random numbers: a linear congruential generator over one process-wide seed, so
// every engine object and helper class draws from the same sequence.
#pragma once

#include <cstdint>

class velaRandom {
 public:
  static void SetSeed(uint32_t seed);
  // A number from min to max. When the range spans all 2^32 values (max - min + 1 wraps to 0)
  // the result is min; the seed advances either way.
  static int NextInt(int min, int max);
  // min + (max - min) times the seed's top 16 bits scaled to 0..1; reaches max exactly.
  static float NextFloat(float min, float max);

 private:
  static uint32_t Step();
};
