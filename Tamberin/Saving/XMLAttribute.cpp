/*
 * Formats an attribute for writing, escaping the value but not the name.
 */
#include "Tamberin/Saving/XMLAttribute.h"

#include "Tamberin/Saving/XmlEscape.h"

namespace Tamberin {

std::string XMLAttribute::GetString() const { return name_ + "=\"" + EscapeXml(value_) + "\""; }

}  // namespace Tamberin
