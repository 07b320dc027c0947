/*
 * Wraps C-heap words together with their release function, and a null pointer counts as size 0.
 * Allocate asks calloc for at least one word, so null can only mean failure.
 */
#include "engine/Images/velaImageLevel.h"

#include <cstdlib>

velaImageLevel::velaImageLevel(uint32_t* words, size_t count, Release release)
    : words_(words, release), count_(words ? count : 0) {}

velaImageLevel velaImageLevel::Allocate(size_t count) {
  return velaImageLevel(static_cast<uint32_t*>(std::calloc(count ? count : 1, sizeof(uint32_t))), count, std::free);
}
