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
};

// False when the archive could not be written.
bool WriteTestZip(const std::string& path, const std::vector<TestZipMember>& members);

}  // namespace testsupport
