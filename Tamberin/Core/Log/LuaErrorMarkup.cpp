/*
 * Turns a Lua error message and traceback into log markup. The texts are escaped first and the
 * tags added after, so only the inserted tags become markup, and each line feed gains a <br />.
 */
#include "Tamberin/Core/Log/LuaErrorMarkup.h"

#include <boost/algorithm/string/replace.hpp>

#include "Tamberin/Core/Log/GameLogHtml.h"

namespace Tamberin {

std::string MarkUpLuaError(const std::string& message, const std::string& traceback) {
  using boost::algorithm::ireplace_all;
  // Messages and tracebacks are outside text ("function <a.lua:3>"): they must not become markup.
  std::string text;
  // A traceback that already begins with the message is written alone, so the message is not shown
  // twice.
  if (traceback.compare(0, message.size(), message) == 0) {
    text = "Lua error: " + EscapeHtml(traceback);
  } else {
    text = "Lua error: " + EscapeHtml(message) + "\nstack:\n" + EscapeHtml(traceback);
    ireplace_all(text, "stack:", "<strong>stack:</strong>");
  }
  ireplace_all(text, "\n", "<br />\n");
  ireplace_all(text, "Lua error:", "<strong>Lua error:</strong>");
  ireplace_all(text, "stack traceback:", "<strong>stack traceback:</strong>");
  return text;
}

}  // namespace Tamberin
