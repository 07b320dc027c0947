// The colour-string format of every script-facing colour setter: "0x" and hexadecimal digits
// (read as the framework's hex reader reads them, prefix included), or an unsigned decimal number.
#pragma once

#include <cstdint>
#include <string>

namespace Tamberin {

// A string that is neither gives 0, with a warning.
uint32_t ParseColorString(const std::string& text);

}  // namespace Tamberin
