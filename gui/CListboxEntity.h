// A vertical list of text rows with one selected row, drawn with a bitmap font from the resource
// catalog and a highlight bar, that tells its listener of every press on it. It keeps no
// scrolling of its own: the first visible row changes only when its owner changes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/CGUIEntity.h"
#include "gui/CListboxListener.h"

class velaSprite;

namespace OrrinFramework {

struct ListboxItem {
  int32_t value = 0;
  std::string text;
};

class CListboxEntity : public CGUIEntity {
 public:
  // The item height follows the font "Main" when the catalog has it, else 35. The listener is not
  // owned and may be null.
  CListboxEntity(const std::string& name, CListboxListener* listener);
  ~CListboxEntity() override;

  void Render() override;
  // Selects the row under the mouse on press and release alike; a press tells the listener.
  void OnLeftMouseButton(bool down) override;
  // A font the catalog lacks keeps the item height.
  virtual void SetFont(const std::string& name);

  // Centred on the screen position.
  void SetSize(float width, float height);
  void SetItemHeight(float height) { itemHeight_ = height; }
  float GetItemHeight() const { return itemHeight_; }
  void SetSelectionColor(uint32_t color) { selectionColor_ = color; }
  // An empty text adds nothing.
  void AddItem(const std::string& text, int32_t value);
  // A later selection keeps its index, which then names the next item (or none).
  void RemoveItem(int32_t index);
  void Clear();
  int32_t GetItemCount() const { return int32_t(items_.size()); }
  // -1 when none, or for an empty text.
  int32_t FindItemByText(const std::string& text) const;
  int32_t FindItemByValue(int32_t value) const;
  // Null out of range.
  ListboxItem* GetItem(int32_t index) const;
  // Out of range changes nothing.
  void SetSelectedIndex(int32_t index);
  int32_t GetSelectedIndex() const { return selected_; }
  // Null when nothing in the list is selected, also when removals left the index past the end.
  ListboxItem* GetSelectedItem() const { return GetItem(selected_); }
  void SetFirstVisible(int32_t index) { firstVisible_ = index; }
  int32_t GetFirstVisible() const { return firstVisible_; }

 private:
  CListboxListener* listener_;
  std::vector<std::unique_ptr<ListboxItem>> items_;
  float itemHeight_ = 35.0f;
  int32_t selected_ = -1;
  int32_t firstVisible_ = 0;
  std::unique_ptr<velaSprite> highlight_;
  std::string fontName_ = "Main";
  uint32_t selectionColor_ = 0x64646464;
};

}  // namespace OrrinFramework
