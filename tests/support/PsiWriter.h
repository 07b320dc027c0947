// Writes .psi particle records field by field, little-endian, for tests.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

class PsiWriter {
 public:
  PsiWriter& Int(int32_t value);
  PsiWriter& Float(float value);
  // The flag byte and its three padding bytes.
  PsiWriter& Bool(bool value);
  const std::string& Bytes() const { return bytes_; }

 private:
  PsiWriter& Word(uint32_t word);
  std::string bytes_;
};

// A record with a distinct value in every field (see velaParticleSystemInfoTest.cpp).
std::string SamplePsi();

// An emitter of white 6-pixel squares, 30 a second, forever, that do not move.
std::string StillSparkPsi();

}  // namespace testsupport
