// Whole files as byte strings, for fixtures the tests write and read back.
#pragma once

#include <string>

namespace testsupport {

// Returns the file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
// A file that cannot be written fails the test.
void WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace testsupport
