/*
 * Turns a colour string into a packed number, warning and returning 0 on anything unreadable.
 */
#include "scene/ColorString.h"

#include <cctype>

#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Utils/StringUtils.h"

namespace Tamberin {

uint32_t ParseColorString(const std::string& text) {
  // The prefix must come first: " 0x10" is read as decimal and gives 0.
  if (text.compare(0, 2, "0x") == 0) return HexStringToInt(text);
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) {
    CGameLog::Instance().Warning("Not a colour: \"" + text + "\"");
    return 0;
  }
  uint32_t value = 0;
  // Reading stops at the first non-digit, so "12px" gives 12.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = value * 10u + uint32_t(text[i] - '0');
  return value;
}

}  // namespace Tamberin
