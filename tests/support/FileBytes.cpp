#include "FileBytes.h"

#include <gtest/gtest.h>

#include <fstream>

namespace testsupport {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  // In blocks: a character at a time is slow for screenshots in unoptimised builds.
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, size_t(in.gcount()));
  return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  // A fixture that is not there makes a test pass or fail for the wrong reason.
  if (!out) ADD_FAILURE() << "the fixture " << path << " could not be written";
}

}  // namespace testsupport
