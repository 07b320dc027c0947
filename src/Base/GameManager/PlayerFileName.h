// The name of a player's state file inside the profiles folder, and which names can be a player's.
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

// Why the name cannot be a player's, as a sentence for the log; empty when it can. The profiles file keeps names
// as text, which holds no zero byte and none of the five bytes code page 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D): such a name would come back changed and lose its profile. Nor
// can a name whose state file name would be too long.
std::string PlayerNameFault(const std::string& name);

}  // namespace Tamberin
