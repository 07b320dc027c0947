// What the credits draw with: one shared bitmap font, whose scale and colour they change and put
// back, and the resource script's sprites. Tests hand the credits a pen that records.
#pragma once

#include <cstdint>
#include <string>

namespace Tamberin {

class CCreditsPen {
 public:
  virtual ~CCreditsPen() = default;

  // Without a font the credits draw nothing.
  virtual bool HasFont() const = 0;
  virtual float GetScale() const = 0;
  virtual void SetScale(float scale) = 0;
  virtual uint32_t GetColor() const = 0;
  virtual void SetColor(uint32_t color) = 0;
  // Centred on x.
  virtual void DrawText(float x, float y, const std::string& text) = 0;
  // The sprite takes the colour for good; a sprite the resource script lacks is skipped.
  virtual void DrawSprite(const std::string& name, float x, float y, float scale, uint32_t color) = 0;
};

}  // namespace Tamberin
