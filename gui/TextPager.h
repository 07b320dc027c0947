// Wraps texts into lines of a box width and lines into pages of a box height, as a text entity
// pages them, in one pass: each letter's width is measured once, and a line's width is the sum
// of its letters' (the widest part, where the text breaks lines itself).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace OrrinFramework {

class TextPager {
 public:
  // letterWidths: the measured width of each byte value as a text of its own. A line holds the
  // words whose measure, with one blank in front of each, stays below width; a page holds the
  // lines up to the first count whose height reaches height (at least one line).
  TextPager(const std::array<float, 256>& letterWidths, float width, float height, float lineHeight);

  // The text's words (split at blanks) wrapped into lines, one entry per page: its lines joined
  // by single blanks. A word wider than the box gets a line of its own; an empty text gives one
  // empty page, and no other page is empty.
  std::vector<std::string> Pages(const std::string& text) const;
  // The pieces joined into chunks that each fit one page, a chunk ending after a piece where it
  // can: a piece that does not fit after the chunk starts the next one, and a piece too long for
  // a page of its own gives its full pages as chunks and carries its last page on.
  std::vector<std::string> Chunks(const std::vector<std::string>& pieces) const;

 private:
  // The measure of a stretch of text: the width before its first line break, the widest line
  // between breaks and the width after the last one (all the same without a break).
  struct Extent {
    float first = 0.0f;
    float inner = 0.0f;
    float last = 0.0f;
    bool broken = false;

    Extent Then(const Extent& next) const;
    float Widest() const;
  };
  // Greedy wrapping, fed word by word; counts lines and, when asked, notes where each ends.
  struct Lines {
    size_t count = 0;
    Extent line;
    bool empty = true;
    std::vector<size_t>* ends = nullptr;

    // index: the word's place in the text, for the line ends.
    void Place(const TextPager& pager, const Extent& word, bool emptyLast, size_t index);
    void Finish(size_t words);
    void Close(size_t end);
  };
  // Lines for a text that grows at its end: the words so far, and the last one still open.
  struct Stream {
    Lines lines;
    Extent word;
    size_t wordLength = 0;

    // False, part way, once the lines no longer fit one page.
    bool Add(const TextPager& pager, const std::string& text);
    bool FitsOnePage(const TextPager& pager) const;
  };

  Extent Measure(const std::string& word) const;
  bool Fits(const Extent& candidate) const { return candidate.Widest() < width_; }

  std::array<Extent, 256> letters_;
  Extent blank_;
  float width_;
  // Lines a page holds; SIZE_MAX when the box is never full.
  size_t pageLines_;
};

}  // namespace OrrinFramework
