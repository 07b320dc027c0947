#include "Tamberin/Saving/XMLDocument.h"

#include <tinyxml.h>

#include <filesystem>
#include <system_error>

#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Utils/PathUtils.h"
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

// Only the first child node can give the element its text; comments, declarations and other
// node kinds are passed over.
void CopyElement(const TiXmlElement& source, XMLElement& target) {
  const TiXmlNode* first = source.FirstChild();
  if (first && first->ToText()) target.SetText(first->ValueStr());
  for (const TiXmlAttribute* a = source.FirstAttribute(); a; a = a->Next()) target.AddAttribute(a->NameTStr(), a->ValueStr());
  for (const TiXmlElement* child = source.FirstChildElement(); child; child = child->NextSiblingElement()) {
    auto copy = std::make_shared<XMLElement>(child->ValueStr());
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
  const std::string text = UnixLineEnds(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // The parser reads up to the first zero byte; the rest would be lost without a word.
  if (text.find('\0') != std::string::npos) {
    errorId_ = TiXmlBase::TIXML_ERROR_EMBEDDED_NULL;
    return false;
  }
  if (XmlNestingDepth(text) > kMaxDepth) {
    errorId_ = TiXmlBase::TIXML_ERROR;
    return false;
  }
  TiXmlDocument parsed;
  parsed.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  errorId_ = parsed.ErrorId();
  if (parsed.Error()) return false;
  const TiXmlElement* sourceRoot = parsed.RootElement();
  if (!sourceRoot) {
    errorId_ = TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY;
    return false;
  }
  auto root = std::make_shared<XMLElement>(sourceRoot->ValueStr());
  CopyElement(*sourceRoot, *root);
  root_ = root;
  return true;
}

bool XMLDocument::Save(const std::string& path) {
  const std::string diskPath = DiskPath(path);
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(diskPath).parent_path(), ignored);
  std::string reason;
  if (platform::WriteWholeFile(diskPath, root_->GetString(""), &reason)) return true;
  CGameLog::Instance().Warning("Could not save " + path + " (" + reason + "); the previous file is kept.");
  return false;
}

bool XMLDocument::SetAside(const std::string& path) {
  const std::string diskPath = DiskPath(path);
  std::error_code error;
  std::filesystem::rename(diskPath, diskPath + ".bad", error);
  return !error;
}

}  // namespace Tamberin
