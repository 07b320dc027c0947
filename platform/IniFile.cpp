/*
 * Joins whole-file reading and writing with the ini text functions. A read loads the file and
 * searches its text; a write loads the current text, rewrites it with SetIniValue and saves the
 * result.
 */
#include "platform/IniFile.h"

#include "platform/IniText.h"
#include "platform/Paths.h"
#include "platform/WholeFile.h"

namespace platform {

namespace {

std::string_view Text(const HeapBlock& block) {
  return std::string_view(reinterpret_cast<const char*>(block.data.get()), block.size);
}

}  // namespace

bool ReadIniValue(std::string_view path, std::string_view section, std::string_view key, std::string* value) {
  HeapBlock content;
  std::string error;
  // The load error is dropped: an unreadable file simply counts as not found.
  return ReadWholeFile(path, &content, &error) && FindIniValue(Text(content), section, key, value);
}

bool WriteIniValue(std::string_view path, std::string_view section, std::string_view key, std::string_view value,
                   std::string* error) {
  HeapBlock content;
  // A missing file starts as empty text.
  if (PathExists(path) && !ReadWholeFile(path, &content, error)) return false;
  return WriteWholeFile(path, SetIniValue(Text(content), section, key, value), error);
}

}  // namespace platform
