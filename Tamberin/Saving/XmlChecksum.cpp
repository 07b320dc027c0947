#include "Tamberin/Saving/XmlChecksum.h"

#include <cstdint>

namespace Tamberin {
namespace XmlChecksum {

int OfText(const std::string& text) {
  // Kept in 32 bits as the sum wraps; only the upper bound is held.
  uint32_t sum = 0;
  for (const char c : text) {
    sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    if (static_cast<int32_t>(sum) > kBound) sum -= kAmount;
  }
  return static_cast<int32_t>(sum);
}

int OfElement(const std::shared_ptr<XMLElement>& element) { return element ? OfText(element->GetString("")) : -1; }

void Seal(XMLElement& root, const std::string& elementName) {
  auto checksum = std::make_shared<XMLElement>(kElement);
  for (const auto& child : root.GetElementList())
    if (child->GetName() == elementName) checksum->AddAttribute(kAttribute, std::to_string(OfElement(child)));
  root.AddElementRef(checksum);
}

}  // namespace XmlChecksum
}  // namespace Tamberin
