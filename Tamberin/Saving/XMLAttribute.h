// One name="value" pair of an XML element.
#pragma once

#include <string>

namespace Tamberin {

class XMLAttribute {
 public:
  XMLAttribute(const std::string& name, const std::string& value) : name_(name), value_(value) {}

  const std::string& GetName() const { return name_; }
  const std::string& GetValue() const { return value_; }
  // name="value", the value escaped so that it reads back unchanged.
  std::string GetString() const;

 private:
  std::string name_;
  std::string value_;
};

}  // namespace Tamberin
