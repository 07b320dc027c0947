// Text is 8-bit in code page 1252 inside the program; the desktop speaks UTF-8. These convert at
// the boundary. Characters the code page lacks become '?'.
#pragma once

#include <string>

namespace platform {

// The code-page byte for a Unicode code point, or 0 when the code page has none.
unsigned char Cp1252FromCodePoint(char32_t codePoint);
std::string Cp1252FromUtf8(const std::string& utf8);
std::string Utf8FromCp1252(const std::string& text);

}  // namespace platform
