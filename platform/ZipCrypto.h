// Traditional PKWARE encryption of zip members ("ZipCrypto"), decryption side: three 32-bit keys
// seeded from the password and stepped by every plain byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

class ZipCrypto {
 public:
  static constexpr size_t kHeaderSize = 12;

  explicit ZipCrypto(std::string_view password);

  // Decrypts in place.
  void Decrypt(unsigned char* data, size_t size);

 private:
  void UpdateKeys(unsigned char plain);
  unsigned char KeyStreamByte() const;

  uint32_t keys_[3];
};

}  // namespace platform
