// Text that the XML writer puts between quotes or tags. Values and texts come from players and
// scripts, so markup characters and control bytes are written as references, which the reader
// turns back into the same bytes. A byte that is not part of well-formed UTF-8 is written as
// the reference to its Latin-1 character, so that every file written is UTF-8.
#pragma once

#include <string>

namespace Tamberin {

std::string EscapeXml(const std::string& text);

}  // namespace Tamberin
