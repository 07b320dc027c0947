#pragma once

#include <string>

// What a list box tells the screen that listens to it when it is pressed.
class CListboxListener {
 public:
  virtual ~CListboxListener() = default;

  virtual void OnListboxSelect(const std::string& /*name*/, const std::string& /*detail*/) {}
};
