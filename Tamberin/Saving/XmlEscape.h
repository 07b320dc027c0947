// Text that the XML writer puts between quotes or tags, and what the reader makes of it again.
// Values and texts come from players and scripts, so markup characters are written as references,
// which the reader turns back into the same bytes. A byte that is not part of well-formed UTF-8 is
// written as the reference to its Latin-1 character, so that every file written is UTF-8.
//
// XML cannot hold the control characters other than tab, line feed and carriage return, not even
// as references: each is written as the private-use character U+E000 plus its code, which code
// page 1252 cannot hold otherwise, and read back as the control character.
#pragma once

#include <string>

namespace Tamberin {

std::string EscapeXml(const std::string& text);

// The program's text (code page 1252) for the parser's UTF-8.
std::string TextFromXml(const std::string& utf8);

// Written text as the writer wrote it before control characters became characters of their own:
// each was then a reference ("&#x01;"). Checksums of files saved then were taken over that text.
std::string WithControlReferences(const std::string& written);

}  // namespace Tamberin
