// The name of a player's state file inside the profiles folder.
#pragma once

#include <cstddef>
#include <string>

namespace Tamberin {

// The longest state-file name used: it leaves room under the file system's limit of 255 bytes for
// the suffixes of a temporary file (".tmp") and of a file moved aside (".bad.N").
constexpr size_t kMaxPlayerFileName = 255 - 16;

// name + "_state.xml". The name goes in as typed unless it holds '/', '\', ':', '%' or a control
// byte; then each of those becomes '%' and two upper-case hex digits. Names that need no encoding
// never hold '%' and encoded ones always do, so two names never share a file, and letter case
// stays. Empty when the result would be longer than kMaxPlayerFileName.
std::string PlayerFileName(const std::string& name);

}  // namespace Tamberin
