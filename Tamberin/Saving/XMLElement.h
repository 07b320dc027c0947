// One element of an XML tree: a name, a text, attributes and child elements, all kept in the
// order they were added. Children are shared: a child lives as long as any holder of it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Tamberin/Saving/XMLAttribute.h"

namespace Tamberin {

class XMLElement {
 public:
  using AttributeList = std::vector<std::shared_ptr<XMLAttribute>>;
  using ElementList = std::vector<std::shared_ptr<XMLElement>>;

  // Files nesting deeper than this are neither read nor written.
  static constexpr size_t kMaxDepth = 256;

  explicit XMLElement(const std::string& name) : name_(name) {}
  // Takes apart the children that only this element holds without descending once per level.
  ~XMLElement();
  XMLElement(const XMLElement&) = default;
  XMLElement& operator=(const XMLElement&) = default;

  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  const std::string& GetText() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }

  // Appends; an attribute of the same name stays, and FindAttribute keeps returning the first.
  void AddAttribute(const std::string& name, const std::string& value);
  std::shared_ptr<XMLAttribute> FindAttribute(const std::string& name) const;
  bool HasAttribute(const std::string& name) const { return FindAttribute(name) != nullptr; }
  AttributeList& GetAttributeList() { return attributes_; }
  const AttributeList& GetAttributeList() const { return attributes_; }

  void AddElementRef(const std::shared_ptr<XMLElement>& child) { children_.push_back(child); }
  ElementList& GetElementList() { return children_; }
  const ElementList& GetElementList() const { return children_; }

  // The element and its subtree as XML text: children one per line, each indented four blanks
  // more than its parent; an element with neither text nor children closes itself. A subtree
  // deeper than kMaxDepth levels (or one that holds itself) gives the empty text.
  std::string GetString(const std::string& indent) const;
  // The number of levels of the subtree, counting this element as one; past limit the walk stops
  // and limit + 1 comes back.
  size_t Depth(size_t limit) const;

 private:
  void Write(const std::string& indent, std::string* out) const;

  std::string name_;
  std::string text_;
  AttributeList attributes_;
  ElementList children_;
};

}  // namespace Tamberin
