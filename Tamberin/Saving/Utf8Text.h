// XML text is UTF-8. Older files and script values may hold bytes that are not: each such byte
// is taken as the Latin-1 character of that code, which is what the reader once made of a
// character reference like "&#233;".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tamberin {

// The length of the well-formed UTF-8 sequence that starts at text[at] (1 to 4), or 0 when the
// byte there starts none: a stray continuation byte, an overlong form, a surrogate, a code point
// past U+10FFFF or a sequence cut short.
size_t Utf8SequenceLength(std::string_view text, size_t at);

// The text with every byte outside a well-formed sequence replaced by the UTF-8 form of its
// Latin-1 character; well-formed text comes back unchanged.
std::string RepairUtf8(std::string_view text);

}  // namespace Tamberin
