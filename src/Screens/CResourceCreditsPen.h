// The credits' pen on the real resources: a font from the resource manager and the sprites of the
// engine's resource catalog.
#pragma once

#include "Tamberin/Core/Resources/CResourceManager.h"
#include "src/Screens/CCreditsPen.h"

class velaResourceCatalog;

namespace Tamberin {

class CResourceCreditsPen : public CCreditsPen {
 public:
  // The catalog may be null: then there are no sprites. A font file that is missing is logged.
  CResourceCreditsPen(const std::string& fontName, velaResourceCatalog* catalog);

  bool HasFont() const override;
  float GetScale() const override;
  void SetScale(float scale) override;
  uint32_t GetColor() const override;
  void SetColor(uint32_t color) override;
  void DrawText(float x, float y, const std::string& text) override;
  void DrawSprite(const std::string& name, float x, float y, float scale, uint32_t color) override;

 private:
  velaFont* Font() const;

  CResourceManager::FontPointer font_;
  velaResourceCatalog* catalog_;
};

}  // namespace Tamberin
