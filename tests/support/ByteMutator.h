// Deterministic mutations of a seed input for parser fuzzing in the normal test run: bytes
// flipped, replaced by characters the formats care about, inserted, deleted, duplicated and the
// input truncated. A fixed seed gives the same inputs on every machine.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace testsupport {

class ByteMutator {
 public:
  explicit ByteMutator(uint32_t seed) : random_(seed) {}

  // One to eight mutations of the input.
  std::string Mutate(const std::string& input);

 private:
  size_t Below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(random_) : 0; }
  char InterestingByte();

  std::mt19937 random_;
};

// A heap copy of exactly the input's size, so reading one byte past the end is a sanitizer error.
std::unique_ptr<char[]> ExactCopy(const std::string& input);

}  // namespace testsupport
