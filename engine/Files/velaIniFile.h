// The engine's ini access: typed reads and writes of one key, with the conversions the profile
// functions' callers use (decimal integers, floats with six decimals in the C locale) and the
// 255-character text buffer reads return.
#pragma once

#include <string>

#include "engine/Interface/velaLog.h"

class velaIniFile {
 public:
  explicit velaIniFile(velaLog& log) : log_(log) {}

  // With an empty path, writes do nothing and reads give the default.
  void WriteInt(const std::string& path, const char* section, const char* key, int value);
  void WriteFloat(const std::string& path, const char* section, const char* key, float value);
  void WriteText(const std::string& path, const char* section, const char* key, const char* value);
  int ReadInt(const std::string& path, const char* section, const char* key, int defaultValue);
  float ReadFloat(const std::string& path, const char* section, const char* key, float defaultValue);
  // The value, or the default when the key is missing, cut to 255 characters; the result lives
  // in this object's buffer until the next read.
  const char* ReadText(const std::string& path, const char* section, const char* key, const char* defaultValue);

 private:
  // False when there is no file, section or key, or the value is empty.
  bool ReadValue(const std::string& path, const char* section, const char* key, std::string* value);

  velaLog& log_;
  char text_[256] = {};
};
