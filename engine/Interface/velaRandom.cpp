/*
 * A linear congruential generator over one file-scope seed shared by all callers; each draw
 * advances it once, and the two draws shape that step differently.
 */
#include "engine/Interface/velaRandom.h"

namespace {

uint32_t g_seed = 0;

}  // namespace

void velaRandom::SetSeed(uint32_t seed) { g_seed = seed; }

uint32_t velaRandom::Step() {
  g_seed = g_seed * 214013u + 2531011u;
  return g_seed;
}

int velaRandom::NextInt(int min, int max) {
  const uint32_t seed = Step();
  // Unsigned, so negative bounds work: min -5, max 5 gives range 11, and the cast back lands on -5
  // to 5.
  const uint32_t range = uint32_t(max) - uint32_t(min) + 1u;
  if (range == 0) return min;
  return int(uint32_t(min) + (seed ^ (seed >> 15)) % range);
}

float velaRandom::NextFloat(float min, float max) {
  // 1/65535 rounded to single precision, so 0xFFFF * k is exactly 1.
  constexpr float k = 1.5259021893143654e-05f;
  const uint32_t seed = Step();
  return min + (max - min) * (float(seed >> 16) * k);
}
