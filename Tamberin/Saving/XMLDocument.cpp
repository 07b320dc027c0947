#include "Tamberin/Saving/XMLDocument.h"

#include <tinyxml.h>

#include <filesystem>
#include <system_error>

#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "Tamberin/Saving/Utf8Text.h"
#include "Tamberin/Saving/XmlEscape.h"
#include "Tamberin/Saving/XmlNesting.h"
#include "platform/Paths.h"
#include "platform/WholeFile.h"

namespace Tamberin {

namespace {

// Relative paths are taken from the program's folder, as the engine takes its files.
std::string DiskPath(std::string path) {
  MakeAbsolutePath(path);
  return platform::ResolvePath(path);
}

// Line ends as TinyXML's own file loading leaves them: "\r\n" and a lone "\r" become "\n".
std::string UnixLineEnds(const unsigned char* data, size_t size) {
  std::string text;
  text.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != '\r') {
      text += char(data[i]);
    } else {
      text += '\n';
      if (i + 1 < size && data[i + 1] == '\n') ++i;
    }
  }
  return text;
}

// The text nodes and CDATA sections before the first child element make the element's text;
// comments and other markup between them are passed over, and text after a child element is
// dropped. White space that ends a text followed by a child is that child's indentation.
std::string LeadingText(const TiXmlElement& source) {
  std::string text;
  bool plainLast = false;
  const TiXmlNode* node = source.FirstChild();
  for (; node && !node->ToElement(); node = node->NextSibling()) {
    if (const TiXmlText* piece = node->ToText()) {
      text += piece->ValueStr();
      plainLast = !piece->CDATA();
    }
  }
  // The parser drops plain text of white space only, so this trims the last piece alone.
  if (node && plainLast) text.erase(text.find_last_not_of(" \t\n\v\f\r") + 1);
  return text;
}

void CopyElement(const TiXmlElement& source, XMLElement& target) {
  // The file's UTF-8 becomes the program's code page 1252, control characters included.
  target.SetText(TextFromXml(LeadingText(source)));
  for (const TiXmlAttribute* a = source.FirstAttribute(); a; a = a->Next())
    target.AddAttribute(TextFromXml(a->NameTStr()), TextFromXml(a->ValueStr()));
  for (const TiXmlElement* child = source.FirstChildElement(); child; child = child->NextSiblingElement()) {
    auto copy = std::make_shared<XMLElement>(TextFromXml(child->ValueStr()));
    CopyElement(*child, *copy);
    target.AddElementRef(copy);
  }
}

}  // namespace

XMLDocument::XMLDocument(const std::string& rootName) : root_(std::make_shared<XMLElement>(rootName)) {}

bool XMLDocument::Load(const std::string& path) {
  const std::string diskPath = DiskPath(path);
  std::error_code error;
  const auto size = std::filesystem::file_size(diskPath, error);
  if (error) {
    errorId_ = TiXmlBase::TIXML_ERROR_OPENING_FILE;
    return false;
  }
  if (size > kMaxFileSize) {
    errorId_ = TiXmlBase::TIXML_ERROR;
    return false;
  }
  platform::HeapBlock bytes;
  std::string reason;
  if (!platform::ReadWholeFile(diskPath, &bytes, &reason)) {
    errorId_ = TiXmlBase::TIXML_ERROR_OPENING_FILE;
    return false;
  }
  return Parse(std::string(reinterpret_cast<const char*>(bytes.data.get()), bytes.size));
}

bool XMLDocument::Parse(const std::string& bytes) {
  if (bytes.size() > kMaxFileSize) {
    errorId_ = TiXmlBase::TIXML_ERROR;
    return false;
  }
  // Read as UTF-8 whatever the file declares; stray bytes become their Latin-1 characters.
  const std::string text =
      RepairUtf8(UnixLineEnds(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  // The parser reads up to the first zero byte; the rest would be lost without a word.
  if (text.find('\0') != std::string::npos) {
    errorId_ = TiXmlBase::TIXML_ERROR_EMBEDDED_NULL;
    return false;
  }
  if (XmlNestingDepth(text) > kMaxDepth) {
    errorId_ = TiXmlBase::TIXML_ERROR;
    return false;
  }
  // Texts keep their white space as it is written.
  static const bool keepWhiteSpace = (TiXmlBase::SetCondenseWhiteSpace(false), true);
  (void)keepWhiteSpace;
  TiXmlDocument parsed;
  parsed.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  errorId_ = parsed.ErrorId();
  if (parsed.Error()) return false;
  const TiXmlElement* sourceRoot = parsed.RootElement();
  if (!sourceRoot) {
    errorId_ = TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY;
    return false;
  }
  auto root = std::make_shared<XMLElement>(TextFromXml(sourceRoot->ValueStr()));
  CopyElement(*sourceRoot, *root);
  root_ = root;
  return true;
}

bool XMLDocument::Save(const std::string& path) {
  if (root_->Depth(kMaxDepth) > kMaxDepth) {
    CGameLog::Instance().Warning("Could not save " + path + " (its elements nest more than " +
                                 std::to_string(kMaxDepth) + " levels deep); the previous file is kept.");
    return false;
  }
  const std::string text = root_->GetString("");
  if (!FitsForReading(path, text.size())) return false;
  const std::string diskPath = DiskPath(path);
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(diskPath).parent_path(), ignored);
  std::string reason;
  if (platform::WriteWholeFile(diskPath, text, &reason)) return true;
  CGameLog::Instance().Warning("Could not save " + path + " (" + reason + "); the previous file is kept.");
  return false;
}

bool XMLDocument::FitsForReading(const std::string& path, size_t size) {
  if (size <= kMaxFileSize) return true;
  CGameLog::Instance().Warning("Could not save " + path + ": it would take " + std::to_string(size) +
                               " bytes, more than the " + std::to_string(kMaxFileSize) +
                               " a saved file may hold to be read again; the previous file is kept.");
  return false;
}

bool XMLDocument::IsMissing(const std::string& path) {
  std::error_code error;
  return std::filesystem::status(DiskPath(path), error).type() == std::filesystem::file_type::not_found;
}

bool XMLDocument::SetAside(const std::string& path) {
  const std::string diskPath = DiskPath(path);
  std::error_code error;
  std::filesystem::rename(diskPath, diskPath + ".bad", error);
  return !error;
}

}  // namespace Tamberin
