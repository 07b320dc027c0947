// The checksum that tells a profiles file or a player's state file written by the game from one
// changed, cut short or left half-written by anything else. It is taken over an element as the
// writer writes it and kept in a "Checksum" element beside it, under the same root.
#pragma once

#include <memory>
#include <string>

#include "Tamberin/Saving/XMLElement.h"

namespace Tamberin {
namespace XmlChecksum {

// Each character's code, taken as a signed byte, is added; whenever the sum passes the bound, the
// amount is taken off.
constexpr int kBound = 0x10000;
constexpr int kAmount = 0xF000;
// The element that keeps the checksums, and its attribute.
constexpr char kElement[] = "Checksum";
constexpr char kAttribute[] = "Value";

int OfText(const std::string& text);
// The checksum of the element as written; -1 for none.
int OfElement(const std::shared_ptr<XMLElement>& element);
// Appends to root a "Checksum" element with one "Value" attribute for each child of root named
// elementName, in order.
void Seal(XMLElement& root, const std::string& elementName);

}  // namespace XmlChecksum
}  // namespace Tamberin
