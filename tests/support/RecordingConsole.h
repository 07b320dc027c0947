// A script console that records the lines the script host shows it.
#pragma once

#include <string>
#include <vector>

#include "Tamberin/Core/IScriptConsole.h"

class RecordingConsole : public Tamberin::IScriptConsole {
 public:
  void AddLine(const std::string& line) override { lines.push_back(line); }
  void Show() override { ++shows; }

  std::vector<std::string> lines;
  int shows = 0;
};
