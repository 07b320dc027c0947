/*
 * Ini reads and writes go through the platform layer after checks for an empty path and null
 * strings. Write failures are logged, and reads fall back to the caller's default. Numbers pass
 * through text: integers as decimal, floats with six fixed decimals.
 */
#include "engine/Files/velaIniFile.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/IniFile.h"

namespace {

// Numbers in ini files are written and read the same way whatever locale the process runs in.
locale_t CLocale() {
  // The C locale is created once, on first use, and shared by every float read.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

}  // namespace

bool velaIniFile::ReadValue(const std::string& path, const char* section, const char* key, std::string* value) {
  // An empty value counts as missing, so the numeric reads return their default for it.
  return !path.empty() && section && key && platform::ReadIniValue(path, section, key, value) && !value->empty();
}

void velaIniFile::WriteText(const std::string& path, const char* section, const char* key, const char* value) {
  if (path.empty() || !section || !key || !value) return;
  std::string error;
  if (!platform::WriteIniValue(path, section, key, value, &error))
    log_.WriteLine("Can't write ini file: " + path + ": " + error);
}

void velaIniFile::WriteInt(const std::string& path, const char* section, const char* key, int value) {
  WriteText(path, section, key, std::to_string(value).c_str());
}

void velaIniFile::WriteFloat(const std::string& path, const char* section, const char* key, float value) {
  char text[64];
  // One byte is held back for the terminator; to_chars does not depend on the locale, and 1.5f
  // becomes "1.500000".
  const std::to_chars_result end = std::to_chars(text, text + sizeof(text) - 1, double(value), std::chars_format::fixed, 6);
  *end.ptr = '\0';
  WriteText(path, section, key, text);
}

int velaIniFile::ReadInt(const std::string& path, const char* section, const char* key, int defaultValue) {
  std::string value;
  if (!ReadValue(path, section, key, &value)) return defaultValue;
  // As atoi reads: blanks skipped, digits up to the first other character; out-of-range
  // numbers stop at the limits instead of wrapping.
  const long long number = std::strtoll(value.c_str(), nullptr, 10);
  return int(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

float velaIniFile::ReadFloat(const std::string& path, const char* section, const char* key, float defaultValue) {
  std::string value;
  if (!ReadValue(path, section, key, &value)) return defaultValue;
  // The C locale makes "." the decimal point whatever the process locale is.
  return float(strtod_l(value.c_str(), nullptr, CLocale()));
}

const char* velaIniFile::ReadText(const std::string& path, const char* section, const char* key,
                                  const char* defaultValue) {
  std::string value;
  // Unlike the numeric reads, an empty stored value is returned as empty rather than replaced by
  // the default.
  if (path.empty() || !section || !key || !platform::ReadIniValue(path, section, key, &value))
    value = defaultValue ? defaultValue : "";
  // Longer values are cut to the buffer's 255 characters.
  const size_t length = std::min(value.size(), sizeof(text_) - 1);
  std::memcpy(text_, value.data(), length);
  text_[length] = '\0';
  return text_;
}
