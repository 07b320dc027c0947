/*
 * Parses ini text into lines with byte offsets, then finds or rewrites values through those
 * offsets. SplitLines classifies each line once. FindSection gives the line range of the first
 * matching section, and FindKey searches inside that range. SetIniValue rebuilds the result by
 * copying the original text around the matched line or an anchor line, so all other bytes stay
 * unchanged.
 */
#include "platform/IniText.h"

#include <strings.h>

#include <vector>

namespace platform {

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::string_view();
  // "  a b \t" gives "a b"; a line of only blanks gives an empty view.
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  // The lengths must match first, because strncasecmp compares only size bytes.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

enum class LineKind { Other, Section, Key };

struct Line {
  size_t begin = 0;  // offsets into the text: the line's bytes are [begin, end), its line break
  size_t end = 0;    // [end, next)
  size_t next = 0;
  LineKind kind = LineKind::Other;
  std::string_view name;  // section or key name, trimmed
  std::string_view value;  // trimmed
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  // A leading kByteOrderMark is skipped so the first header can be recognised.
  size_t pos = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  while (pos < text.size()) {
    Line line;
    line.begin = pos;
    const size_t lineBreak = text.find('\n', pos);
    line.end = lineBreak == std::string_view::npos ? text.size() : lineBreak;
    // The '\r' of a CRLF break falls outside [begin, end) but inside [end, next).
    if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
    line.next = pos = lineBreak == std::string_view::npos ? text.size() : lineBreak + 1;

    const std::string_view body = Trim(text.substr(line.begin, line.end - line.begin));
    const size_t close = body.rfind(']');
    const size_t equals = body.find('=');
    // After trimming, a line is a section when it starts with '[' and has a ']' later; text after
    // the last ']' is ignored. So "[Video] x" names Video, and "[a=b]" is a section even though it
    // holds '='.
    if (!body.empty() && body.front() == '[' && close != std::string_view::npos) {
      line.kind = LineKind::Section;
      line.name = Trim(body.substr(1, close - 1));
    } else if (equals != std::string_view::npos) {
      line.kind = LineKind::Key;
      line.name = Trim(body.substr(0, equals));
      line.value = Trim(body.substr(equals + 1));
    }
    lines.push_back(line);
  }
  return lines;
}

// The lines of the first section of that name: [first, last) after its header; first is 0 when
// there is none.
struct SectionRange {
  size_t first = 0;
  size_t last = 0;
};

SectionRange FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != LineKind::Section || !SameName(lines[i].name, section)) continue;
    // A section runs up to the next header or the end of the text.
    size_t last = i + 1;
    while (last < lines.size() && lines[last].kind != LineKind::Section) ++last;
    return {i + 1, last};
  }
  return {};
}

const Line* FindKey(const std::vector<Line>& lines, SectionRange range, std::string_view key) {
  for (size_t i = range.first; i < range.last; ++i)
    if (lines[i].kind == LineKind::Key && SameName(lines[i].name, key)) return &lines[i];
  return nullptr;
}

std::string OneLine(std::string_view s) {
  std::string line(s);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

}  // namespace

bool FindIniValue(std::string_view text, std::string_view section, std::string_view key, std::string* value) {
  const std::vector<Line> lines = SplitLines(text);
  const SectionRange range = FindSection(lines, section);
  const Line* line = range.first ? FindKey(lines, range, key) : nullptr;
  if (!line) return false;
  std::string_view found = line->value;
  // Only a matching pair of quotes is removed: 'x' gives x, while 'x" keeps both quotes.
  if (found.size() >= 2 && (found.front() == '"' || found.front() == '\'') && found.back() == found.front())
    found = found.substr(1, found.size() - 2);
  value->assign(found);
  return true;
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
  const std::vector<Line> lines = SplitLines(text);
  const size_t firstBreak = text.find('\n');
  // New lines use CRLF when the text's first line break is CRLF, and LF otherwise.
  const std::string_view eol = firstBreak != std::string_view::npos && firstBreak > 0 && text[firstBreak - 1] == '\r'
                                   ? "\r\n" : "\n";
  const std::string cleanKey = OneLine(key);
  const std::string cleanValue = OneLine(value);

  const SectionRange range = FindSection(lines, section);
  std::string result;
  // When the section is missing, it is appended at the end, after first ending a last line that
  // has no break.
  if (!range.first) {
    result.assign(text);
    if (!result.empty() && result.back() != '\n') result += eol;
    result += "[" + OneLine(section) + "]";
    result += eol;
    result += cleanKey + "=" + cleanValue;
    result += eol;
    return result;
  }
  if (const Line* line = FindKey(lines, range, key)) {
    // The stored key keeps its spelling.
    result.assign(text.substr(0, line->begin));
    // The whole line, including its indent, becomes name=value; its original line break stays.
    result += std::string(line->name) + "=" + cleanValue;
    result.append(text.substr(line->end));
    return result;
  }
  // A new key goes after the section's last non-blank line, before any blank lines that part it
  // from the next section.
  size_t after = range.first - 1;
  for (size_t i = range.first; i < range.last; ++i)
    if (!Trim(text.substr(lines[i].begin, lines[i].end - lines[i].begin)).empty()) after = i;
  const Line& anchor = lines[after];
  result.assign(text.substr(0, anchor.next));
  // The anchor was the text's last line and had no break.
  if (result.back() != '\n') result += eol;  // the section's last line ended the text
  result += cleanKey + "=" + cleanValue;
  result += eol;
  result.append(text.substr(anchor.next));
  return result;
}

}  // namespace platform
