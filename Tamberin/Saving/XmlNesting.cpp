#include "Tamberin/Saving/XmlNesting.h"

#include <cctype>
#include <strings.h>

namespace Tamberin {

namespace {

class Scanner {
 public:
  explicit Scanner(const std::string& text) : text_(text) {}

  size_t Deepest() {
    while ((at_ = text_.find('<', at_)) != std::string::npos) {
      if (Starts("</")) {
        if (depth_) --depth_;
        SkipPast("<", ">");
      } else if (StartsIgnoringCase("<?xml")) {
        if (!SkipDeclaration()) break;
      } else if (Starts("<!--")) {
        SkipPast("<!--", "-->");
      } else if (Starts("<![CDATA[")) {
        SkipPast("<![CDATA[", "]]>");
      } else if (NameStart(at_ + 1)) {
        if (StartTagOpens() && ++depth_ > deepest_) deepest_ = depth_;
      } else {
        SkipPast("<", ">");
      }
    }
    return deepest_;
  }

 private:
  bool Starts(const char* prefix) const { return text_.compare(at_, std::char_traits<char>::length(prefix), prefix) == 0; }
  bool StartsIgnoringCase(const char* prefix) const {
    const size_t length = std::char_traits<char>::length(prefix);
    return text_.size() - at_ >= length && strncasecmp(text_.c_str() + at_, prefix, length) == 0;
  }
  char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  bool Space(size_t i) const { return i < text_.size() && std::isspace(static_cast<unsigned char>(text_[i])); }
  bool NameStart(size_t i) const {
    const unsigned char c = static_cast<unsigned char>(At(i));
    return c == '_' || c >= 127 || std::isalpha(c);
  }
  bool NameChar(size_t i) const {
    const unsigned char c = static_cast<unsigned char>(At(i));
    return c >= 127 || std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
  }
  void SkipSpace() {
    while (Space(at_)) ++at_;
  }
  // Past the terminator, looked for only after the whole opener as the parser looks for it: "<!-->"
  // and "<!--->" do not close the comment they open.
  void SkipPast(const char* opener, const char* terminator) {
    const size_t found = text_.find(terminator, at_ + std::char_traits<char>::length(opener));
    at_ = found == std::string::npos ? text_.size() : found + std::char_traits<char>::length(terminator);
  }
  // Past a quoted value, or an unquoted one up to a blank, '/' or '>'; false where the parser
  // gives up (a quote inside an unquoted value).
  bool SkipValue() {
    const char quote = At(at_);
    if (quote == '"' || quote == '\'') {
      const size_t close = text_.find(quote, at_ + 1);
      at_ = close == std::string::npos ? text_.size() : close + 1;
      return true;
    }
    for (; at_ < text_.size() && !Space(at_) && text_[at_] != '/' && text_[at_] != '>'; ++at_)
      if (text_[at_] == '"' || text_[at_] == '\'') return false;
    return true;
  }
  // The declaration reads only its version, encoding and standalone values as attributes; any
  // other word is passed over up to a blank or '>'.
  bool SkipDeclaration() {
    at_ += 5;
    while (at_ < text_.size()) {
      if (text_[at_] == '>') {
        ++at_;
        return true;
      }
      SkipSpace();
      if (StartsIgnoringCase("version") || StartsIgnoringCase("encoding") || StartsIgnoringCase("standalone")) {
        while (NameChar(at_)) ++at_;
        SkipSpace();
        if (At(at_) != '=') return false;
        ++at_;
        SkipSpace();
        if (!SkipValue()) return false;
      } else {
        while (at_ < text_.size() && text_[at_] != '>' && !Space(at_)) ++at_;
      }
    }
    return true;
  }
  // Past a start tag; true when it leaves the element open (no "/>"). Quoted values may hold '>'.
  bool StartTagOpens() {
    char quote = 0;
    for (++at_; at_ < text_.size(); ++at_) {
      const char c = text_[at_];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        ++at_;
        return text_[at_ - 2] != '/';
      }
    }
    return true;
  }

  const std::string& text_;
  size_t at_ = 0;
  size_t depth_ = 0;
  size_t deepest_ = 0;
};

}  // namespace

size_t XmlNestingDepth(const std::string& text) { return Scanner(text).Deepest(); }

}  // namespace Tamberin
