#include "gui/TextPager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Tamberin/Core/Utils/StringUtils.h"

namespace OrrinFramework {

namespace {

bool IsLineBreak(unsigned char c) { return c == '\n' || c == '\r'; }

// The first line count k >= 1 at which height <= lineHeight x k, as the paging compares it.
size_t PageLines(float height, float lineHeight) {
  if (!(lineHeight > 0.0f)) return height <= 0.0f ? 1 : SIZE_MAX;
  const double estimate = std::ceil(double(height) / double(lineHeight));
  if (!(estimate < 1e15)) return SIZE_MAX;
  size_t k = std::max<size_t>(1, estimate > 2.0 ? size_t(estimate) - 2 : 1);
  while (!(height <= lineHeight * float(k))) ++k;
  return k;
}

}  // namespace

TextPager::Extent TextPager::Extent::Then(const Extent& next) const {
  if (!broken && !next.broken) return {first + next.first, 0.0f, last + next.last, false};
  if (!broken) return {first + next.first, next.inner, next.last, true};
  if (!next.broken) return {first, inner, last + next.first, true};
  return {first, std::max({inner, last + next.first, next.inner}), next.last, true};
}

float TextPager::Extent::Widest() const { return std::max({first, inner, last}); }

TextPager::TextPager(const std::array<float, 256>& letterWidths, float width, float height, float lineHeight)
    : width_(width), pageLines_(PageLines(height, lineHeight)) {
  for (size_t c = 0; c < letters_.size(); ++c) {
    if (IsLineBreak(static_cast<unsigned char>(c)))
      letters_[c] = {0.0f, 0.0f, 0.0f, true};
    else
      letters_[c] = {letterWidths[c], 0.0f, letterWidths[c], false};
  }
  blank_ = letters_[' '];
}

TextPager::Extent TextPager::Measure(const std::string& word) const {
  Extent extent;
  for (char c : word) extent = extent.Then(letters_[static_cast<unsigned char>(c)]);
  return extent;
}

void TextPager::Lines::Place(const TextPager& pager, const Extent& word, bool emptyLast, size_t index) {
  // The text's last word is empty after a final blank: it adds the blank to a line, or a line
  // of its own to a page, but starts no page.
  if (!empty) {
    const Extent candidate = line.Then(pager.blank_).Then(word);
    if (pager.Fits(candidate)) {
      line = candidate;
      return;
    }
    Close(index);
  }
  // On a page of its own it would make an empty page.
  if (emptyLast && count % pager.pageLines_ == 0) return;
  line = word;
  empty = false;
  // Measured with the blank in front, as on a line of its own; a word that never fits keeps
  // the line to itself.
  if (!pager.Fits(pager.blank_.Then(word))) Close(index + 1);
}

void TextPager::Lines::Finish(size_t words) {
  if (!empty) Close(words);
}

void TextPager::Lines::Close(size_t end) {
  ++count;
  empty = true;
  line = Extent();
  if (ends) ends->push_back(end);
}

std::vector<std::string> TextPager::Pages(const std::string& text) const {
  const std::vector<std::string> words = Tamberin::ExplodeString(" ", text);
  std::vector<size_t> ends;
  Lines lines;
  lines.ends = &ends;
  for (size_t i = 0; i < words.size(); ++i) lines.Place(*this, Measure(words[i]), words[i].empty() && i + 1 == words.size(), i);
  lines.Finish(words.size());

  std::vector<std::string> pages;
  size_t word = 0;
  for (size_t line = 0; line < ends.size();) {
    line += std::min(pageLines_, ends.size() - line);
    std::string page;
    for (const size_t first = word, end = ends[line - 1]; word < end; ++word) page += (word == first ? "" : " ") + words[word];
    pages.push_back(page);
  }
  if (pages.empty()) pages.emplace_back();
  return pages;
}

bool TextPager::Stream::Add(const TextPager& pager, const std::string& text) {
  for (char c : text) {
    if (c != ' ') {
      word = word.Then(pager.letters_[static_cast<unsigned char>(c)]);
      ++wordLength;
      continue;
    }
    // Blanks in a row make no empty words.
    if (wordLength == 0) continue;
    lines.Place(pager, word, false, 0);
    word = Extent();
    wordLength = 0;
    if (lines.count > pager.pageLines_) return false;
  }
  return true;
}

bool TextPager::Stream::FitsOnePage(const TextPager& pager) const {
  Lines closed = lines;
  closed.Place(pager, word, wordLength == 0, 0);
  closed.Finish(0);
  return closed.count <= pager.pageLines_;
}

std::vector<std::string> TextPager::Chunks(const std::vector<std::string>& pieces) const {
  std::vector<std::string> chunks;
  std::string chunk;
  Stream stream;
  for (size_t i = 0; i < pieces.size();) {
    Stream grown = stream;
    if (grown.Add(*this, pieces[i]) && grown.FitsOnePage(*this)) {
      chunk += pieces[i++];
      stream = grown;
    } else if (chunk.empty()) {
      const std::vector<std::string> pages = Pages(pieces[i++]);
      chunks.insert(chunks.end(), pages.begin(), pages.end() - 1);
      chunk = pages.back();
      stream = Stream();
      stream.Add(*this, chunk);
    } else {
      chunks.push_back(chunk);
      chunk.clear();
      stream = Stream();
    }
  }
  if (!chunk.empty())
    for (const std::string& page : Pages(chunk))
      if (!page.empty()) chunks.push_back(page);
  return chunks;
}

}  // namespace OrrinFramework
