#pragma once

#include <string>

// What a button tells the screen that listens to it; every call names the button.
class CButtonListener {
 public:
  virtual ~CButtonListener() = default;

  virtual void OnButtonDown(const std::string& /*name*/) {}
  virtual void OnButtonUp(const std::string& /*name*/) {}
  virtual void OnButtonMouseEnter(const std::string& /*name*/) {}
  virtual void OnButtonMouseLeave(const std::string& /*name*/) {}
};
