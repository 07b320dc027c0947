// An XML file in memory: a tree of elements under one root. Reading goes through TinyXML and
// copies its tree; writing is our own (XMLElement::GetString), so the layout of every file the
// program saves is fixed here.
#pragma once

#include <memory>
#include <string>

#include "Tamberin/Saving/XMLAttribute.h"
#include "Tamberin/Saving/XMLElement.h"

namespace Tamberin {

class XMLDocument {
 public:
  using XMLElement = Tamberin::XMLElement;
  using XMLAttribute = Tamberin::XMLAttribute;

  // Files larger than this, or nesting deeper, are refused before parsing.
  static constexpr size_t kMaxFileSize = 16u << 20;
  static constexpr size_t kMaxDepth = XMLElement::kMaxDepth;

  explicit XMLDocument(const std::string& rootName);
  virtual ~XMLDocument() = default;
  XMLDocument(const XMLDocument&) = delete;
  XMLDocument& operator=(const XMLDocument&) = delete;

  std::shared_ptr<XMLElement> GetRoot() const { return root_; }

  // Replaces the root by the file's root element. On failure (the file cannot be opened, is too
  // large or too deep, does not parse, or holds no element) the tree stays as it was and false
  // comes back; GetErrorId tells why with TinyXML's ids (2: cannot be opened).
  bool Load(const std::string& path);
  // The same for a file's bytes already in memory.
  bool Parse(const std::string& bytes);
  // Writes the tree, creating missing folders. The file is replaced whole or not at all; a
  // failure (a tree deeper than kMaxDepth, or a text larger than kMaxFileSize, included) is
  // written to the log as a warning and gives false.
  bool Save(const std::string& path);
  int GetErrorId() const { return errorId_; }

  // Whether a text of that many bytes may be saved at path: one larger than Load reads is not,
  // and a warning in the log says so and that the previous file is kept.
  static bool FitsForReading(const std::string& path, size_t size);

  // Whether nothing is at path: true only when the file does not exist, not when it exists but
  // cannot be looked at.
  static bool IsMissing(const std::string& path);

  // Renames a user file that does not read to path + ".bad" (replacing an older one), so that the
  // next save neither overwrites nor deletes it; false when it could not be renamed.
  static bool SetAside(const std::string& path);

 private:
  std::shared_ptr<XMLElement> root_;
  int errorId_ = 0;
};

}  // namespace Tamberin
