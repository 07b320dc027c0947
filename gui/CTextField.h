// A one-line text input control. While editable it takes the character typed in each frame,
// filtered by character classes (Latin letters and digits always; separators, the European extra
// letters and Cyrillic letters by switches), appends it or removes the last one, shows a blinking
// cursor and posts "TextChanged" whenever its text changes; Enter runs the control's action. Its
// font is named by the control attribute "Font name" and looked up on every draw.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/CGUIControl.h"

namespace OrrinFramework {

class CTextField : public CGUIControl {
 public:
  CTextField();
  ~CTextField() override;

  void Update(float dt) override;
  void Render() override;
  // A click does nothing.
  void OnLeftMouseButton(bool down) override;

  bool IsEditable() const { return editable_; }
  void SetEditable(bool editable) { editable_ = editable; }
  // Negative means unlimited.
  int32_t GetMaxLength() const { return maxLength_; }
  void SetMaxLength(int32_t length) { maxLength_ = length; }
  bool GetAcceptsSeparatorCharacters() const { return acceptsSeparators_; }
  void SetAcceptsSeparatorCharacters(bool accepts) { acceptsSeparators_ = accepts; }
  bool GetAcceptsEuropeanCharacters() const { return acceptsEuropean_; }
  void SetAcceptsEuropeanCharacters(bool accepts) { acceptsEuropean_ = accepts; }
  bool GetAcceptsCyrillicCharacters() const { return acceptsCyrillic_; }
  void SetAcceptsCyrillicCharacters(bool accepts) { acceptsCyrillic_ = accepts; }
  const std::string& GetText() const { return text_; }
  // Posts "TextChanged" when the text changes; an equal text posts nothing.
  void SetText(const std::string& text);
  void SetTracking(float tracking);
  // Whether the cursor is drawn in this frame.
  bool IsCursorOn() const { return cursorOn_; }

  // Whether the field takes the character as its classes stand now.
  bool Accepts(unsigned char c) const;

 private:
  bool editable_ = false;
  float blinkPeriod_ = 1.2f;
  bool cursorOn_ = false;
  float blinkTime_ = 0.0f;
  bool acceptsSeparators_ = true;
  bool acceptsEuropean_ = false;
  bool acceptsCyrillic_ = false;
  std::string text_;
  int32_t maxLength_ = -1;
  std::unique_ptr<float> tracking_;
  // A "Font name" that is not a string is reported once.
  bool fontNameReported_ = false;
};

// Registered with the entity manager.
CTextField* CreateTextField();

}  // namespace OrrinFramework
