#include "Tamberin/Saving/XMLElement.h"

#include "Tamberin/Saving/XmlEscape.h"

namespace Tamberin {

void XMLElement::AddAttribute(const std::string& name, const std::string& value) {
  attributes_.push_back(std::make_shared<XMLAttribute>(name, value));
}

std::shared_ptr<XMLAttribute> XMLElement::FindAttribute(const std::string& name) const {
  for (const auto& attribute : attributes_)
    if (attribute->GetName() == name) return attribute;
  return nullptr;
}

std::string XMLElement::GetString(const std::string& indent) const {
  std::string out = indent + "<" + name_;
  for (const auto& attribute : attributes_) out += " " + attribute->GetString();
  if (text_.empty() && children_.empty()) return out + "/>";
  out += ">";
  out += text_.empty() ? std::string("\n") : EscapeXml(text_);
  const std::string childIndent = indent + "    ";
  for (const auto& child : children_) out += child->GetString(childIndent) + "\n";
  // Only a text-less element lines its closing tag up with the opening one.
  if (text_.empty()) out += indent;
  return out + "</" + name_ + ">";
}

}  // namespace Tamberin
