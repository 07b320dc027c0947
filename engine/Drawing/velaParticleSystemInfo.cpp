/*
 * Decodes the fixed-size .psi record into velaParticleSystemInfo. Decode resets every parameter to
 * its default while keeping the sprite, then reads each field from its fixed offset through
 * RecordReader. RecordReader assembles little-endian words and copies their bits into an int or a
 * float.
 */
#include "engine/Drawing/velaParticleSystemInfo.h"

#include <cstdint>
#include <cstring>

namespace {

// Little-endian fields at fixed offsets, assembled byte by byte so the host's order and
// alignment do not matter.
class RecordReader {
 public:
  explicit RecordReader(const unsigned char* bytes) : bytes_(bytes) {}

  uint32_t Word(size_t offset) const {
    return uint32_t(bytes_[offset]) | uint32_t(bytes_[offset + 1]) << 8 | uint32_t(bytes_[offset + 2]) << 16 |
           uint32_t(bytes_[offset + 3]) << 24;
  }
  int Int(size_t offset) const {
    const uint32_t word = Word(offset);
    int value;
    // memcpy reinterprets the bits without breaking aliasing rules.
    std::memcpy(&value, &word, sizeof value);
    return value;
  }
  float Float(size_t offset) const {
    const uint32_t word = Word(offset);
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
  }
  // Only the first byte of the flag's 4-byte slot is read.
  bool Bool(size_t offset) const { return bytes_[offset] != 0; }
  velaColorF Color(size_t offset) const {
    // A colour is four consecutive floats in r, g, b, a order, 16 bytes in all.
    return velaColorF(Float(offset), Float(offset + 4), Float(offset + 8), Float(offset + 12));
  }

 private:
  const unsigned char* bytes_;
};

}  // namespace

bool velaParticleSystemInfo::Decode(const void* data, size_t size) {
  // The sprite comes from the loader, not the record, so it is carried over the reset below.
  std::shared_ptr<velaSprite> keptSprite = std::move(sprite);
  *this = velaParticleSystemInfo();
  sprite = std::move(keptSprite);
  // A short or absent record leaves the defaults, including zero emission.
  if (!data || size < kFileSize) return false;

  const RecordReader record(static_cast<const unsigned char*>(data));
  // Offset 0 is skipped, and the fields follow at 4-byte steps up to offset 124, the last word of
  // the 128 bytes.
  nEmission = record.Int(4);
  fLifetime = record.Float(8);
  fLifeMin = record.Float(12);
  fLifeMax = record.Float(16);
  fDirection = record.Float(20);
  fSpread = record.Float(24);
  bRelative = record.Bool(28);
  fSpeedMin = record.Float(32);
  fSpeedMax = record.Float(36);
  fGravityMin = record.Float(40);
  fGravityMax = record.Float(44);
  fRadialMin = record.Float(48);
  fRadialMax = record.Float(52);
  fTangentialMin = record.Float(56);
  fTangentialMax = record.Float(60);
  fSizeStart = record.Float(64);
  fSizeEnd = record.Float(68);
  fSizeVar = record.Float(72);
  fSpinStart = record.Float(76);
  fSpinEnd = record.Float(80);
  fSpinVar = record.Float(84);
  colorStart = record.Color(88);
  colorEnd = record.Color(104);
  fColorVar = record.Float(120);
  fAlphaVar = record.Float(124);
  return true;
}
