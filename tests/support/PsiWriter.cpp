/*
 * Builds particle records as a string of 32-bit little-endian words: Int, Float and Bool each add
 * exactly one word through Word, in call order. SamplePsi and StillSparkPsi are two fixed records
 * built this way.
 */
#include "PsiWriter.h"

#include <cstring>

namespace testsupport {

// Lowest byte first: 0x12345678 becomes the bytes 78 56 34 12.
PsiWriter& PsiWriter::Word(uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) bytes_ += char((word >> shift) & 0xFF);
  return *this;
}

// A negative value keeps its two's complement bits, so -1 writes FF FF FF FF.
PsiWriter& PsiWriter::Int(int32_t value) { return Word(uint32_t(value)); }

// Copies the float's bit pattern unchanged; 1.0f is 0x3F800000 and so writes 00 00 80 3F.
PsiWriter& PsiWriter::Float(float value) {
  uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  return Word(word);
}

// Writes 1 or 0 followed by three zero bytes.
PsiWriter& PsiWriter::Bool(bool value) { return Word(value ? 1 : 0); }

std::string SamplePsi() {
  return PsiWriter()
      .Int(0x12345678)  // a sprite pointer from the machine that wrote the file
      .Int(30)
      .Float(2.0f)
      .Float(0.5f)
      .Float(1.5f)
      .Float(1.25f)
      .Float(0.75f)
      .Bool(true)
      .Float(10.0f)
      .Float(20.0f)
      .Float(-5.0f)
      .Float(5.0f)
      .Float(1.0f)
      .Float(2.0f)
      .Float(3.0f)
      .Float(4.0f)
      .Float(1.0f)
      .Float(0.5f)
      .Float(0.25f)
      .Float(0.0f)
      .Float(6.0f)
      .Float(0.125f)
      .Float(1.0f)
      .Float(0.5f)
      .Float(0.25f)
      .Float(1.0f)
      .Float(0.0f)
      .Float(0.125f)
      .Float(0.75f)
      .Float(0.0f)
      .Float(0.375f)
      .Float(0.625f)
      .Bytes();
}

std::string StillSparkPsi() {
  PsiWriter psi;
  psi.Int(0).Int(30).Float(-1.0f).Float(10.0f).Float(10.0f).Float(0.0f).Float(0.0f).Bool(false);
  for (int i = 0; i < 8; ++i) psi.Float(0.0f);
  psi.Float(6.0f).Float(6.0f).Float(0.0f);
  for (int i = 0; i < 3; ++i) psi.Float(0.0f);
  for (int i = 0; i < 8; ++i) psi.Float(1.0f);
  psi.Float(0.0f).Float(0.0f);
  return psi.Bytes();
}

}  // namespace testsupport
