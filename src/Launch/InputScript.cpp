/*
 * Turns script text into events. Each line is split on whitespace: the first word is the frame,
 * the second is the action, and ParseLine fills the message from the rest. ReadInt and ReadChar
 * make each number the whole word. Any failure empties the list and reports the line, so a caller
 * never gets part of a script.
 */
#include "src/Launch/InputScript.h"

#include <algorithm>
#include <sstream>

namespace Tamberin {

namespace {

using platform::WindowMessageType;

// Only whole numbers within the range count.
bool ReadInt(std::istringstream& in, int low, int high, int* value) {
  std::string word;
  if (!(in >> word)) return false;
  std::istringstream number(word);
  long parsed = 0;
  // The eof test means nothing follows the number in the word, so "12x" fails, as does "3.5",
  // which reads 3 and leaves ".5".
  if (!(number >> parsed) || !number.eof() || parsed < low || parsed > high) return false;
  *value = int(parsed);
  return true;
}

bool IsButton(int button) { return button == 1 || button == 2 || button == 4; }

// A single character stands for itself; anything longer is its code.
bool ReadChar(std::istringstream& in, int* chr) {
  std::string word;
  if (!(in >> word)) return true;  // optional
  if (word.size() == 1) {
    *chr = static_cast<unsigned char>(word[0]);
    return true;
  }
  std::istringstream number(word);
  return number >> *chr && number.eof() && *chr >= 0 && *chr <= 255;
}

bool ParseLine(std::istringstream& in, const std::string& action, platform::WindowMessage* message) {
  if (action == "move") {
    message->type = WindowMessageType::MouseMove;
    return ReadInt(in, -100000, 100000, &message->x) && ReadInt(in, -100000, 100000, &message->y);
  }
  if (action == "down" || action == "up") {
    message->type = action == "down" ? WindowMessageType::ButtonDown : WindowMessageType::ButtonUp;
    // ReadInt accepts 1 to 4 and IsButton then drops 3, so "down 3" is an error.
    return ReadInt(in, 1, 4, &message->key) && IsButton(message->key);
  }
  if (action == "key") {
    message->type = WindowMessageType::KeyDown;
    return ReadInt(in, 1, 255, &message->key) && ReadChar(in, &message->chr);
  }
  if (action == "close") {
    message->type = WindowMessageType::Close;
    return true;
  }
  if (action == "keyup") {
    message->type = WindowMessageType::KeyUp;
    return ReadInt(in, 1, 255, &message->key);
  }
  return false;
}

}  // namespace

bool ParseInputScript(const std::string& text, std::vector<SScriptedInput>* events, std::string* error) {
  events->clear();
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream in(line);
    std::string first;
    // A word read by >> is never empty, so first[0] exists. The '#' must open the first word, as
    // in "#note" or "# note".
    if (!(in >> first) || first[0] == '#') continue;
    std::istringstream frameText(first);
    SScriptedInput event;
    std::string action, rest;
    const bool frameOk = frameText >> event.frame && frameText.eof() && event.frame >= 1;
    // Reading rest succeeds only on a leftover word, so "5 keyup 65 66" is refused.
    if (!frameOk || !(in >> action) || !ParseLine(in, action, &event.message) || in >> rest) {
      *error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
      events->clear();
      return false;
    }
    events->push_back(event);
  }
  std::stable_sort(events->begin(), events->end(),
                   [](const SScriptedInput& a, const SScriptedInput& b) { return a.frame < b.frame; });
  return true;
}

}  // namespace Tamberin
