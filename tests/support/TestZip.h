// Zip archives made by the tests themselves with minizip's writer. Debian's writer cannot
// encrypt, so encrypted members are encrypted here (traditional PKWARE encryption) and written
// raw with the encryption flag set.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct TestZipMember {
  std::string name;
  std::string data;
  bool deflate = true;
  std::string password;  // empty: not encrypted
};

// False when the archive could not be written.
bool WriteTestZip(const std::string& path, const std::vector<TestZipMember>& members);

// Returns the file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace testsupport
