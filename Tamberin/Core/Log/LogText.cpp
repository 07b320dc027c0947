/*
 * Cuts a long text at the limit, stepping back over UTF-8 continuation bytes so that no character
 * is split. A 5000-byte text ends in "... (5000 bytes)".
 */
#include "Tamberin/Core/Log/LogText.h"

namespace Tamberin {

std::string ShortenForLog(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace Tamberin
