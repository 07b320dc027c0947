/*
 * Mutate applies one to eight random edits drawn from random_ to a copy of the input, so a given
 * seed replays the same edits; InterestingByte feeds replacements and inserts.
 */
#include "ByteMutator.h"

#include <cstring>

namespace testsupport {

char ByteMutator::InterestingByte() {
  static const char kBytes[] = "\"=,-+\r\n\t 0179AFaf[]\\;\xff\x80";
  // Half the time a byte from the list, where sizeof also counts the closing null so a zero byte
  // can come out; otherwise any of the 256 values.
  return Below(2) ? kBytes[Below(sizeof kBytes)] : static_cast<char>(Below(256));
}

std::string ByteMutator::Mutate(const std::string& input) {
  std::string s = input;
  const size_t count = 1 + Below(8);
  for (size_t i = 0; i < count; ++i) {
    switch (Below(6)) {
      case 0:
        if (!s.empty()) s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
        break;
      case 1:
        if (!s.empty()) s[Below(s.size())] = InterestingByte();
        break;
      case 2:
        s.insert(Below(s.size() + 1), 1, InterestingByte());
        break;
      case 3:
        if (!s.empty()) {
          const size_t at = Below(s.size());
          // erase stops at the end, so a count past it just cuts the tail.
          s.erase(at, 1 + Below(16));
        }
        break;
      case 4:
        if (!s.empty()) {
          const size_t at = Below(s.size());
          const std::string piece = s.substr(at, 1 + Below(32));
          s.insert(Below(s.size() + 1), piece);
        }
        break;
      case 5:
        s.resize(Below(s.size() + 1));
        break;
    }
  }
  return s;
}

std::unique_ptr<char[]> ExactCopy(const std::string& input) {
  std::unique_ptr<char[]> copy(new char[input.size()]);
  if (!input.empty()) std::memcpy(copy.get(), input.data(), input.size());
  return copy;
}

}  // namespace testsupport
