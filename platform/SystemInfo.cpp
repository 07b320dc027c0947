/*
 * Describes the machine as text from gethostname, uname, small files under /proc and /etc, the
 * locale environment and the current GL context. Each Get function fetches its raw source and
 * hands it to a matching From parser, which picks values from "key: value" or "key=value" lines
 * through FieldValue and formats them. Absent values become empty parts or "Unknown", never
 * errors.
 */
#include "platform/SystemInfo.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace platform {

namespace {

// Files under /proc report no size, so they are read to their end, up to a limit.
std::string ReadSmallFile(const char* path) {
  // The limit keeps a file that never ends from growing the text without bound; it is checked
  // between reads, so the text can pass it by up to one 4096-byte buffer.
  constexpr size_t kLimit = 1 << 20;
  std::string text;
  FILE* file = std::fopen(path, "rb");
  if (!file) return text;
  char buffer[4096];
  size_t got = 0;
  while (text.size() < kLimit && (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

std::string Trim(const std::string& text) {
  // Strips spaces, tabs, carriage returns and newlines from both ends, so "  x \r" gives "x";
  // all-blank text gives empty.
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The value of the first "key<separator>value" line of that key, trimmed; empty when absent.
std::string FieldValue(const std::string& text, const std::string& key, char separator) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Only the first separator splits, so a value may hold the separator itself; in "cpu MHz\t:
    // 2400.000" the key trims to "cpu MHz" and the value to "2400.000".
    const size_t at = line.find(separator);
    if (at != std::string::npos && Trim(line.substr(0, at)) == key) return Trim(line.substr(at + 1));
  }
  return "";
}

// os-release values may be quoted, with backslash escapes inside double quotes.
std::string Unquote(const std::string& value) {
  // Only a value that opens and closes with the same quote is unquoted; shorter or mismatched
  // values come back unchanged.
  if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
    return value;
  std::string inner = value.substr(1, value.size() - 2);
  if (value.front() == '\'') return inner;
  std::string result;
  for (size_t i = 0; i < inner.size(); ++i) {
    // Inside double quotes a backslash keeps the next character as it is, so "a\"b" gives a"b; a
    // lone backslash at the very end is kept.
    if (inner[i] == '\\' && i + 1 < inner.size()) ++i;
    result += inner[i];
  }
  return result;
}

double KibibytesToMebibytes(const std::string& meminfo, const char* key) {
  // strtod reads the leading number and stops at the " kB" unit; an absent field reads 0, and
  // "MemTotal: 2048 kB" gives 2.0.
  return std::strtod(FieldValue(meminfo, key, ':').c_str(), nullptr) / 1024.0;
}

struct LanguageName {
  const char* code;
  const char* name;
};

const LanguageName kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"bg", "Bulgarian"},  {"ca", "Catalan"},   {"cs", "Czech"},
    {"da", "Danish"},    {"de", "German"},     {"el", "Greek"},      {"en", "English"},   {"es", "Spanish"},
    {"et", "Estonian"},  {"eu", "Basque"},     {"fa", "Persian"},    {"fi", "Finnish"},   {"fr", "French"},
    {"ga", "Irish"},     {"gl", "Galician"},   {"he", "Hebrew"},     {"hi", "Hindi"},     {"hr", "Croatian"},
    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},   {"ja", "Japanese"},
    {"ko", "Korean"},    {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"nb", "Norwegian"}, {"nl", "Dutch"},
    {"nn", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},   {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sr", "Serbian"},   {"sv", "Swedish"},
    {"th", "Thai"},      {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
};

}  // namespace

std::string GetComputerNameText() {
  char name[256] = {};
  // The buffer starts zeroed and gethostname is given one byte less, so a name cut short still
  // ends in a terminator.
  if (gethostname(name, sizeof(name) - 1) != 0) return "Unknown";
  return name;
}

std::string OsDescriptionFrom(const std::string& osRelease, const std::string& kernelName,
                              const std::string& kernelRelease) {
  const std::string pretty = Unquote(FieldValue(osRelease, "PRETTY_NAME", '='));
  // Trim turns the lone space left by two empty kernel parts into empty text; both parts present
  // join with ", ", one alone stands by itself, neither gives "Unknown".
  const std::string kernel = Trim(kernelName + " " + kernelRelease);
  if (pretty.empty()) return kernel.empty() ? "Unknown" : kernel;
  return kernel.empty() ? pretty : pretty + ", " + kernel;
}

std::string GetOsDescription() {
  std::string osRelease = ReadSmallFile("/etc/os-release");
  if (osRelease.empty()) osRelease = ReadSmallFile("/usr/lib/os-release");
  utsname name{};
  if (uname(&name) != 0) return OsDescriptionFrom(osRelease, "", "");
  return OsDescriptionFrom(osRelease, name.sysname, name.release);
}

std::string LanguageNameFrom(const std::string& locale) {
  // "de_AT.UTF-8@euro": the language is what comes before the territory, code set and modifier.
  const std::string code = locale.substr(0, locale.find_first_of("_.@"));
  if (code.empty()) return "Unknown";
  // The portable locale speaks English.
  if (code == "C" || code == "POSIX") return "English";
  for (const LanguageName& language : kLanguages)
    if (code == language.code) return language.name;
  // An unlisted code comes back as it is, so "xx_YY" gives "xx".
  return code;
}

std::string GetSystemLanguageName() {
  // LC_ALL overrides LC_MESSAGES, which overrides LANG; an empty variable counts as unset.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return LanguageNameFrom(value);
  }
  return LanguageNameFrom("C");
}

std::string CpuDescriptionFrom(const std::string& cpuinfo) {
  // strtol stops at the decimal point, so "2400.000" gives 2400; FieldValue takes the first match,
  // so only the first processor's lines count, and missing fields leave empty parts such as ", ,
  // ~0 Mhz".
  const long clock = std::strtol(FieldValue(cpuinfo, "cpu MHz", ':').c_str(), nullptr, 10);
  return FieldValue(cpuinfo, "vendor_id", ':') + ", " + FieldValue(cpuinfo, "model name", ':') + ", ~" +
         std::to_string(clock) + " Mhz";
}

std::string GetCpuDescription() { return CpuDescriptionFrom(ReadSmallFile("/proc/cpuinfo")); }

std::string GetVideoAdapterDescription() {
  // glGetString needs a current context, so without started video or a context the answer is
  // "Unknown" and no GL call is made.
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GL_GetCurrentContext()) return "Unknown";
  auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    return std::string(value ? reinterpret_cast<const char*>(value) : "");
  };
  GLint textures = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &textures);
  return text(GL_RENDERER) + ", GL Driver: " + text(GL_VENDOR) + ", Version: " + text(GL_VERSION) +
         ", MaxSimultaneousTextures: " + std::to_string(textures);
}

std::string MemoryDescriptionFrom(const std::string& meminfo) {
  // Virtual memory counts the swap on top of the physical memory, as a page file does.
  const double physical = KibibytesToMebibytes(meminfo, "MemTotal");
  // MemTotal 8388608, MemAvailable 4194304, SwapTotal 2097152 and SwapFree 1048576 kB read as
  // physical 8192.0, available 4096.0, virtual 10240.0 and available 5120.0 mb.
  const double available = KibibytesToMebibytes(meminfo, "MemAvailable");
  const double swap = KibibytesToMebibytes(meminfo, "SwapTotal");
  const double swapFree = KibibytesToMebibytes(meminfo, "SwapFree");
  char text[200];
  std::snprintf(text, sizeof(text), "physical %.1f mb (available %.1f mb), virtual %.1f mb (available %.1f mb)",
                physical, available, physical + swap, available + swapFree);
  return text;
}

std::string GetMemoryDescription() { return MemoryDescriptionFrom(ReadSmallFile("/proc/meminfo")); }

}  // namespace platform
