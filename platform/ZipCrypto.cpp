/*
 * Three keys start at fixed values and are stepped by each password byte, then by each decrypted
 * byte, so decryption must run over a member's bytes in order from its first header byte.
 */
#include "platform/ZipCrypto.h"

#include <zlib.h>

namespace platform {

namespace {

uint32_t CrcStep(uint32_t crc, unsigned char byte) {
  // One byte step of CRC-32 using zlib's table.
  static const z_crc_t* const table = get_crc_table();
  return table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

}  // namespace

ZipCrypto::ZipCrypto(std::string_view password) : keys_{0x12345678u, 0x23456789u, 0x34567890u} {
  for (const char c : password) UpdateKeys(static_cast<unsigned char>(c));
}

void ZipCrypto::UpdateKeys(unsigned char plain) {
  keys_[0] = CrcStep(keys_[0], plain);
  keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
  keys_[2] = CrcStep(keys_[2], static_cast<unsigned char>(keys_[1] >> 24));
}

unsigned char ZipCrypto::KeyStreamByte() const {
  const uint32_t temp = (keys_[2] | 2) & 0xFFFF;
  return static_cast<unsigned char>((temp * (temp ^ 1)) >> 8);
}

void ZipCrypto::Decrypt(unsigned char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    // The key-stream byte comes from the current keys; the keys then take the plain byte just
    // produced.
    data[i] ^= KeyStreamByte();
    UpdateKeys(data[i]);
  }
}

}  // namespace platform
