// Text that the XML writer puts between quotes or tags. Values and texts come from players and
// scripts, so markup characters and control bytes are written as references, which the reader
// turns back into the same bytes.
#pragma once

#include <string>

namespace Tamberin {

std::string EscapeXml(const std::string& text);

}  // namespace Tamberin
