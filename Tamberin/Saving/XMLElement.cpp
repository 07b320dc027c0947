#include "Tamberin/Saving/XMLElement.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Tamberin/Saving/XmlEscape.h"

namespace Tamberin {

namespace {

// White space as the reader tells it apart once it is written: the other control characters are
// written as characters of their own.
bool IsSpace(char c) { return c != '\0' && std::strchr(" \t\n\r", c) != nullptr; }

std::string Cdata(const std::string& text) { return "<![CDATA[" + text + "]]>"; }

// The reader drops a text of white space only, and takes the white space that ends a text
// followed by children for their indentation: those blanks go into a CDATA section, which it
// keeps.
std::string TextOut(const std::string& text, bool childrenFollow) {
  size_t kept = text.size();
  while (kept > 0 && IsSpace(text[kept - 1])) --kept;
  if (kept == 0) return Cdata(text);
  if (!childrenFollow || kept == text.size()) return EscapeXml(text);
  return EscapeXml(text.substr(0, kept)) + Cdata(text.substr(kept));
}

}  // namespace

XMLElement::~XMLElement() {
  ElementList pending = std::move(children_);
  while (!pending.empty()) {
    std::shared_ptr<XMLElement> last = std::move(pending.back());
    pending.pop_back();
    if (last.use_count() != 1) continue;
    // Its children are taken here, so its own destructor finds none.
    for (auto& child : last->children_) pending.push_back(std::move(child));
    last->children_.clear();
  }
}

void XMLElement::AddAttribute(const std::string& name, const std::string& value) {
  attributes_.push_back(std::make_shared<XMLAttribute>(name, value));
}

std::shared_ptr<XMLAttribute> XMLElement::FindAttribute(const std::string& name) const {
  for (const auto& attribute : attributes_)
    if (attribute->GetName() == name) return attribute;
  return nullptr;
}

size_t XMLElement::Depth(size_t limit) const {
  std::vector<std::pair<const XMLElement*, size_t>> pending{{this, 1}};
  size_t deepest = 0;
  while (!pending.empty()) {
    const auto [element, level] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, level);
    if (level > limit) return limit + 1;
    for (const auto& child : element->children_)
      if (child) pending.emplace_back(child.get(), level + 1);
  }
  return deepest;
}

std::string XMLElement::GetString(const std::string& indent) const {
  if (Depth(kMaxDepth) > kMaxDepth) return "";
  std::string out;
  Write(indent, &out);
  return out;
}

void XMLElement::Write(const std::string& indent, std::string* out) const {
  *out += indent + "<" + name_;
  for (const auto& attribute : attributes_) *out += " " + attribute->GetString();
  if (text_.empty() && children_.empty()) {
    *out += "/>";
    return;
  }
  *out += ">";
  *out += text_.empty() ? std::string("\n") : TextOut(text_, !children_.empty());
  const std::string childIndent = indent + "    ";
  for (const auto& child : children_) {
    child->Write(childIndent, out);
    *out += "\n";
  }
  // Only a text-less element lines its closing tag up with the opening one.
  if (text_.empty()) *out += indent;
  *out += "</" + name_ + ">";
}

}  // namespace Tamberin
