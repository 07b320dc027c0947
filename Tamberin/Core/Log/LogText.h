// How much of one message the console and the HTML log keep: enough to find the fault, where a
// text of megabytes (a script's error, a name from an edited file) would take seconds to write
// and fill the log at every start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tamberin {

constexpr size_t kMaxLogMessageBytes = 4096;

// The text as it is when it fits; otherwise cut after limit bytes, at a character's start, with a
// note of the whole length.
std::string ShortenForLog(std::string_view text, size_t limit = kMaxLogMessageBytes);

}  // namespace Tamberin
