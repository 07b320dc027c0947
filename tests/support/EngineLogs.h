// Reading back what the engine object logged: the HTML log's entries as "Level: text" and the
// engine log's start-up and shutdown lines.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "FileBytes.h"

namespace testsupport {

inline std::vector<std::string> HtmlLogEntries(const std::string& path) {
  static const std::regex row(
      "<FONT color=\"(?:black|green|red|blue)\">(Info|Debug|Error|Warning):</FONT>\n\t\t</STRONG></FONT>"
      "([^\t]*)\t</FONT></TD>\n</TR>\n");
  std::vector<std::string> entries;
  const std::string text = ReadBytes(path);
  for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it)
    entries.push_back((*it)[1].str() + ": " + (*it)[2].str());
  return entries;
}

// The text of each entry of that level ("Error" ...), in order, as written into the file (escaped);
// unlike HtmlLogEntries it keeps texts that hold tabs.
inline std::vector<std::string> HtmlLogTexts(const std::string& path, const std::string& level) {
  const std::string rowEnd = "\t</FONT></TD>\n</TR>\n";
  const std::string text = ReadBytes(path);
  std::vector<std::string> texts;
  const std::string mark = ">" + level + ":</FONT>\n\t\t</STRONG></FONT>";
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    at += mark.size();
    texts.push_back(text.substr(at, text.find(rowEnd, at) - at));
  }
  return texts;
}

// The engine log's lines of the engine object: hints, warnings, errors and the production name.
inline std::vector<std::string> EngineSteps(const std::string& path) {
  std::vector<std::string> steps;
  const std::string text = ReadBytes(path);
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (const char* prefix : {"----HINT: ", "-WARNING: ", "ERORR: ", "Production name: "})
      if (line.rfind(prefix, 0) == 0) steps.push_back(line);
    begin = end + 1;
  }
  return steps;
}

}  // namespace testsupport
