// A zip archive whose directory is walked through minizip. Members are read here, from their
// local header on, with sizes and offsets taken from the Zip64 extra field where the 32-bit ones
// overflowed (minizip reads only those): encrypted ones are decrypted with ZipCrypto (minizip's
// own decryption is compiled out), then stored or deflated data is unpacked and its CRC checked,
// so a wrong password or a damaged member fails instead of handing out garbage. Sizes from the
// archive are checked before they are trusted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/HeapBlock.h"

namespace platform {

class ZipArchive {
 public:
  ZipArchive() = default;
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // False when the file is missing or not a zip archive, with the reason in *error when given.
  bool Open(std::string_view path, std::string* error = nullptr);
  // Walks the whole directory once: false when an entry cannot be read, as when a damaged end
  // record points at the wrong place or counts entries that are not there.
  bool CheckDirectory(std::string* error);
  void Close();

  // Walks the members in the order of the central directory.
  bool GoToFirst();
  bool GoToNext();
  // The current member's name as stored (at most 259 characters).
  std::string CurrentName();
  // The current member's bytes. The password is used only when the member is encrypted. On
  // failure, false with the reason in *error (which never contains the password).
  bool ReadCurrent(std::string_view password, HeapBlock* content, std::string* error);

 private:
  void* zip_ = nullptr;  // minizip's unzFile
  std::string path_;
  uint64_t fileSize_ = 0;
  uint64_t leadingBytes_ = 0;  // before the archive proper, as in self-extracting archives
};

}  // namespace platform
