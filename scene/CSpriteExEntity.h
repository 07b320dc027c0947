// The scripts' sprite entity: a drawing colour of its own and access to the sprite's hot spot and
// texture rectangle. Until a sprite is set its methods do nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Drawing/velaRect.h"
#include "scene/CSpriteEntity.h"

namespace Tamberin {

class CSpriteExEntity : public OrrinFramework::CSpriteEntity {
 public:
  CSpriteExEntity();
  ~CSpriteExEntity() override;

  // Leaves the sprite's own vertex colours as they were.
  void Render() override;

  void SetColor(uint32_t color) { drawColor_ = color; }
  // A colour string.
  void SetColor(const std::string& color);
  uint32_t GetColor() const { return drawColor_; }
  void SetHotSpot(float x, float y);
  // x, y, width and height in the four fields, with the empty flag set; zeros without a sprite.
  velaRect GetTextureRect() const;
  void SetTextureRect(const velaRect& rect);

 private:
  uint32_t drawColor_ = 0xFFFFFFFF;
};

// Registered with the entity manager, without a sprite yet.
CSpriteExEntity* CreateSpriteEntity();

}  // namespace Tamberin
