// An entity that draws one sprite at its composed screen position, angle, scale and opacity. It
// has nothing to update, so the manager only draws it.
#pragma once

#include <cstdint>
#include <string>

#include "scene/CEntity.h"

class velaSprite;

namespace OrrinFramework {

class CSpriteEntity : public CEntity {
 public:
  CSpriteEntity();
  ~CSpriteEntity() override;

  void Render() override;

  // The whole texture from the engine's catalog (image size, hot spot in the middle); an empty
  // name gives an untextured 1 x 1 sprite.
  void SetSprite(const std::string& textureName);
  velaSprite* GetSprite() const { return sprite_; }

 private:
  velaSprite* sprite_ = nullptr;
  uint32_t color_ = 0xFFFFFFFF;
  uint32_t restoreColor_ = 0xFFFFFFFF;
  bool ownsSprite_ = false;
};

// How entities draw a sprite: the colour, its alpha times the entity's screen opacity (truncated),
// into all four corners, then the sprite at the entity's screen position, angle and scales (both
// times the factor).
void DrawTinted(const CEntity& entity, velaSprite& sprite, uint32_t color, float scaleFactor = 1.0f);

}  // namespace OrrinFramework
