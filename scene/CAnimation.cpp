/*
 * CAnimation keeps its own copy of the counted texture handle beside the engine animation built on
 * the same texture, so the texture stays loaded while the animation draws from it.
 */
#include "scene/CAnimation.h"

#include "engine/Interface/velaEngineRef.h"

namespace Tamberin {

CAnimation::CAnimation(const CResourceManager::TexturePointer& texture, int frames, float fps, float x, float y,
                       float w, float h)
    : velaAnimation(texture.Get(), frames, fps, x, y, w, h), texture_(texture) {}

CAnimation* CreateAnimationByTextureName(const std::string& name) {
  return CreateAnimationByTextureName(CResourceManager::GetInstance(), name);
}

CAnimation* CreateAnimationByTextureName(CResourceManager& resources, const std::string& name) {
  const CResourceManager::TexturePointer texture = resources.GetTexture(name, false);
  velaEngineRef vela;
  const float width = float(vela->Texture_Width(texture.Get(), true));
  const float height = float(vela->Texture_Height(texture.Get(), true));
  // One frame at speed 0 covering the image from (0, 0); a 100 x 60 image gets its hot spot at
  // (50, 30).
  auto* animation = new CAnimation(texture, 1, 0.0f, 0.0f, 0.0f, width, height);
  animation->SetHotSpot(width * 0.5f, height * 0.5f);
  return animation;
}

void ReplaceByTextureName(std::unique_ptr<CAnimation>& image, const std::string& name) {
  image.reset();
  image.reset(CreateAnimationByTextureName(name));
}

}  // namespace Tamberin
