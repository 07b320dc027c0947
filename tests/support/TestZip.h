// Zip archives made by the tests themselves with minizip's writer. Debian's writer cannot
// encrypt, so encrypted members are encrypted here (traditional PKWARE encryption) and written
// raw with the encryption flag set.
#pragma once

#include <string>
#include <vector>

#include "FileBytes.h"

namespace testsupport {

struct TestZipMember {
  std::string name;
  std::string data;
  bool deflate = true;
  std::string password;  // empty: not encrypted
  // Encrypted with the data-descriptor flag, as archivers that stream do: the byte that checks
  // the password then repeats the file time's high byte instead of the CRC's.
  bool dataDescriptor = false;
};

// False when the archive could not be written.
bool WriteTestZip(const std::string& path, const std::vector<TestZipMember>& members);

// Stored members in the forced Zip64 form that archivers write once a member passes 4 GiB: the
// 32-bit sizes (and, with offsetsInExtra, the local header offsets) hold 0xFFFFFFFF and the real
// values sit in extra field 1; a Zip64 end record and its locator precede the classic end record.
std::string ForcedZip64(const std::vector<TestZipMember>& members, bool offsetsInExtra);

}  // namespace testsupport
