/*
 * Draws an owned sprite built from a catalog texture, tinted through DrawTinted, and supplies that
 * tint routine to other entities.
 */
#include "scene/CSpriteEntity.h"

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "engine/Interface/VELA.h"
#include "engine/Drawing/velaSprite.h"

namespace OrrinFramework {

void DrawTinted(const CEntity& entity, velaSprite& sprite, uint32_t color, float scaleFactor) {
  const float alpha = float(color >> 24) * entity.GetScrOpacity();
  // Example: colour 0x80FF0000 at opacity 0.5 gives alpha 64, so 0x40FF0000.
  sprite.SetVertexColor((color & 0x00FFFFFFu) | (uint32_t(alpha) << 24));
  sprite.DrawTransformed(entity.GetScrX(), entity.GetScrY(), entity.GetScrAngle(), entity.GetScrScaleX() * scaleFactor,
                         entity.GetScrScaleY() * scaleFactor);
}

CSpriteEntity::CSpriteEntity() { SetActive(false); }

CSpriteEntity::~CSpriteEntity() {
  // Only a sprite this entity made is deleted.
  if (ownsSprite_) delete sprite_;
}

void CSpriteEntity::SetSprite(const std::string& textureName) {
  if (ownsSprite_) delete sprite_;
  sprite_ = nullptr;
  CEngine* engine = GetEngine();
  // Any name failing these tests, or no engine or catalog, yields the untextured 1 x 1 sprite of
  // the else branch.
  if (!textureName.empty() && Tamberin::IsEngineName(textureName) && engine && engine->GetResourceCatalog()) {
    const velaTexture texture = engine->GetResourceCatalog()->FetchTexture(textureName.c_str());
    const float width = float(engine->GetVela()->Texture_Width(texture, true));
    const float height = float(engine->GetVela()->Texture_Height(texture, true));
    sprite_ = new velaSprite(texture, 0.0f, 0.0f, width, height);
    sprite_->SetHotSpot(width * 0.5f, height * 0.5f);
  } else {
    sprite_ = new velaSprite(0, 0.0f, 0.0f, 1.0f, 1.0f);
  }
  color_ = restoreColor_ = 0xFFFFFFFF;
  ownsSprite_ = true;
}

void CSpriteEntity::Render() {
  if (!sprite_) return;
  DrawTinted(*this, *sprite_, color_);
  // The corners go back to restoreColor_, white after SetSprite, rather than to what they held
  // before drawing.
  sprite_->SetVertexColor(restoreColor_);
}

}  // namespace OrrinFramework
