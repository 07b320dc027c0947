#include "engine/Resources/velaStringTable.h"

#include <cctype>
#include <cstring>

#include "engine/Interface/velaEngineRef.h"

namespace {

constexpr char kHeader[] = "[VELASTRINGTABLE]";
constexpr size_t kHeaderLength = sizeof(kHeader) - 1;
constexpr size_t kMaxValue = 8191;

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// The engine is held while the file is read only: a table of texts kept for the program's life
// must not keep the engine alive after its owner let it go.
velaStringTable::velaStringTable(const char* fileName) {
  velaEngineRef vela;
  uint32_t size = 0;
  void* data = vela->Resource_Fetch(fileName, &size);
  if (!data) return;
  Parse(vela.Get(), static_cast<const char*>(data), size, fileName);
  vela->Resource_Discard(data);
}

const char* velaStringTable::Find(const char* key) const {
  if (!key) return nullptr;
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
    if (entry->key == key) return entry->value.c_str();
  return nullptr;
}

void velaStringTable::AddEntry(const char* key, const char* value) {
  entries_.push_back({key ? key : "", value ? value : ""});
}

void velaStringTable::Parse(VELA* vela, const char* text, size_t size, const char* fileName) {
  auto formatError = [&] { vela->System_WriteLog("String table %s has incorrect format.", fileName); };
  if (size < kHeaderLength || std::memcmp(text, kHeader, kHeaderLength) != 0) {
    formatError();
    return;
  }
  // The byte after the header (normally the line break) is skipped unread.
  size_t pos = kHeaderLength + 1;
  auto skipSpace = [&] {
    while (pos < size && IsSpace(text[pos])) ++pos;
  };

  for (;;) {
    skipSpace();
    if (pos >= size) return;
    if (text[pos] == ';') {
      while (pos < size && text[pos] != '\n' && text[pos] != '\r') ++pos;
      continue;
    }

    const size_t keyStart = pos;
    while (pos < size && text[pos] != '=' && !IsSpace(text[pos])) ++pos;
    const std::string key(text + keyStart, pos - keyStart);
    skipSpace();
    if (pos >= size) return;
    if (text[pos] != '=') return formatError();
    ++pos;
    skipSpace();
    if (pos >= size) return;
    if (text[pos] != '"') return formatError();
    ++pos;

    std::string value;
    auto append = [&](char c) {
      if (value.size() < kMaxValue) value.push_back(c);
    };
    while (pos < size && text[pos] != '"') {
      const char c = text[pos++];
      if (c == '\\') {
        if (pos >= size) break;
        const char escaped = text[pos++];
        append(escaped == 'n' ? '\n' : escaped);
      } else if (c == '\r' || c == '\n') {
        // A line break and the indentation around it read as one blank.
        while (!value.empty() && IsSpace(value.back())) value.pop_back();
        skipSpace();
        append(' ');
      } else {
        append(c);
      }
    }
    if (pos < size) ++pos;  // closing quote
    entries_.push_back({key, value});
  }
}
