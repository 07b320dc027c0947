// The HTML text of a Lua error report: the message and its stack traceback, escaped, with line
// breaks and bold headings.
#pragma once

#include <string>

namespace Tamberin {

// When the traceback already begins with the message it stands alone; otherwise the message
// comes first, then "stack:" and the traceback. Headings are found ignoring letter case.
std::string MarkUpLuaError(const std::string& message, const std::string& traceback);

}  // namespace Tamberin
