// A console of the test's own, without a history file, that keeps the lines the script host
// shows it.
#pragma once

#include <string>
#include <vector>

#include "Tamberin/Core/Script/CConsole.h"

class RecordingConsole : public Tamberin::CConsole {
 public:
  RecordingConsole() : CConsole("", nullptr) { SetVisible(false); }

  std::vector<std::string> Lines() const { return {GetOutput().begin(), GetOutput().end()}; }
};
