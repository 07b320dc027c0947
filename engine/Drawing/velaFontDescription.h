// Reads a "[VELAFONT]" font description: a "Bitmap = name" line naming the letters' texture and
// one "Char" line per letter, Char=<"c" or hex code>, x, y, width, height, pre, post.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class velaFontDescription {
 public:
  struct Entry {
    enum Kind { BITMAP, LETTER, MALFORMED } kind;
    int line = 0;        // 1-based line number
    std::string bitmap;  // BITMAP: the name as written
    int code = 0;        // LETTER: 0-255
    int x = 0, y = 0, width = 0, height = 0, pre = 0, post = 0;
  };

  // False when the text does not start with the header line. Otherwise Entries() holds the
  // Bitmap, Char and malformed Bitmap or Char lines in file order; other lines are left out.
  bool Parse(const char* text, size_t size);

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  // False for a malformed line.
  bool ParseLine(const std::string& line, int number);

  std::vector<Entry> entries_;
};
