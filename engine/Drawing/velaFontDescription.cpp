/*
 * Turns a font description text into a list of entries: one per Bitmap or Char line, plus one per
 * line that failed to parse. Parse splits the text into numbered lines and requires the first to
 * be the header. ParseLine matches each later line by its prefix and reads its values through
 * Cursor, which never reads past the end of the line. Lines with any other prefix are passed over
 * silently.
 */
#include "engine/Drawing/velaFontDescription.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace {

constexpr char kHeader[] = "[VELAFONT]";

bool StartsWith(const std::string& line, const char* prefix) {
  // A line shorter than the prefix compares only its own characters and so gives false rather than
  // reading past its end.
  return line.compare(0, std::strlen(prefix), prefix) == 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A read position in one line; every read checks the end of the line.
class Cursor {
 public:
  Cursor(const std::string& line, size_t pos) : line_(line), pos_(pos) {}

  bool AtEnd() const { return pos_ >= line_.size(); }
  char Peek() const { return AtEnd() ? '\0' : line_[pos_]; }
  char Take() { return AtEnd() ? '\0' : line_[pos_++]; }
  void SkipBlanks() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(line_[pos_]))) ++pos_;
  }
  bool Expect(char c) {
    if (AtEnd() || line_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  std::string Word() {
    const size_t start = pos_;
    while (!AtEnd() && !std::isspace(static_cast<unsigned char>(line_[pos_]))) ++pos_;
    return line_.substr(start, pos_ - start);
  }
  // A decimal int with an optional sign, after optional blanks.
  bool Int(int* value) {
    SkipBlanks();
    bool negative = false;
    if (Peek() == '+' || Peek() == '-') negative = Take() == '-';
    if (!std::isdigit(static_cast<unsigned char>(Peek()))) return false;
    long long magnitude = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      magnitude = magnitude * 10 + (Take() - '0');
      // Stopping just past INT_MAX keeps the long long from overflowing on long digit runs and
      // still admits -2147483648. An unsigned 2147483648 is refused below.
      if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX) return false;
    *value = static_cast<int>(signedValue);
    return true;
  }
  // " , <int>" as a scanf format would read it.
  bool CommaInt(int* value) {
    SkipBlanks();
    return Expect(',') && Int(value);
  }

 private:
  // This is a reference, so a Cursor must not outlive the line it reads.
  const std::string& line_;
  size_t pos_;
};

}  // namespace

bool velaFontDescription::Parse(const char* text, size_t size) {
  entries_.clear();
  const char* const end = text + size;
  const char* pos = text;
  int number = 0;
  std::string line;
  // Lines end with CR, LF or CR LF.
  auto nextLine = [&] {
    const char* lineEnd = pos;
    while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n') ++lineEnd;
    line.assign(pos, lineEnd);
    ++number;
    pos = lineEnd;
    // CR followed by LF counts as one break, while LF followed by CR counts as two, the second
    // giving an empty line.
    if (pos < end && *pos == '\r') ++pos;
    if (pos < end && *pos == '\n') ++pos;
  };

  nextLine();
  if (line != kHeader) return false;
  while (pos < end) {
    nextLine();
    // Empty lines produce no entry but still advance the line number.
    if (!line.empty() && !ParseLine(line, number)) {
      Entry malformed{};
      malformed.kind = Entry::MALFORMED;
      malformed.line = number;
      entries_.push_back(malformed);
    }
  }
  return true;
}

bool velaFontDescription::ParseLine(const std::string& line, int number) {
  Entry entry{};
  entry.line = number;
  if (StartsWith(line, "Bitmap")) {
    // Reading starts after "Bitmap", so a longer word such as "Bitmaps" fails at the '=' and is
    // reported as malformed.
    Cursor cursor(line, 6);
    cursor.SkipBlanks();
    if (!cursor.Expect('=')) return false;
    cursor.SkipBlanks();
    entry.kind = Entry::BITMAP;
    // Only the first run of non-blank characters is kept, so a name containing blanks is cut at
    // the first one.
    entry.bitmap = cursor.Word();
    if (entry.bitmap.empty()) return false;
    entries_.push_back(entry);
    return true;
  }
  if (!StartsWith(line, "Char")) return true;

  Cursor cursor(line, 4);
  cursor.SkipBlanks();
  if (!cursor.Expect('=')) return false;
  while (cursor.Peek() == ' ') cursor.Take();
  entry.kind = Entry::LETTER;
  if (cursor.Expect('"')) {
    if (cursor.AtEnd()) return false;
    // Any single character may be quoted, including the quote itself, as in Char=""",...
    entry.code = static_cast<unsigned char>(cursor.Take());
    if (!cursor.Expect('"')) return false;
  } else {
    int digits = 0;
    for (int digit; (digit = HexDigit(cursor.Peek())) >= 0; ++digits) {
      cursor.Take();
      // Once the code passes 255 it stops growing, so long digit runs cannot overflow. "41" gives
      // 65, and "100" gives 256, which is skipped below.
      if (entry.code <= 255) entry.code = entry.code * 16 + digit;
    }
    if (digits == 0) return false;
    if (entry.code > 255) return true;  // beyond the 8-bit character set: skipped
  }
  // Each value needs a comma before it, with blanks allowed around the comma; anything after the
  // sixth value is ignored.
  if (!cursor.CommaInt(&entry.x) || !cursor.CommaInt(&entry.y) || !cursor.CommaInt(&entry.width) ||
      !cursor.CommaInt(&entry.height) || !cursor.CommaInt(&entry.pre) || !cursor.CommaInt(&entry.post))
    return false;
  entries_.push_back(entry);
  return true;
}
