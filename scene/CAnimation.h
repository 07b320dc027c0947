// A frame animation that keeps its texture loaded through a counted handle from the resource
// manager for as long as it lives. Its owners (game objects, composition elements) delete it, so
// scripts hold it through checked handles.
#pragma once

#include <memory>
#include <string>

#include "Tamberin/Core/Resources/CResourceManager.h"
#include "Tamberin/Core/Script/CLifeline.h"
#include "engine/Drawing/velaAnimation.h"

namespace Tamberin {

class CAnimation : public velaAnimation {
 public:
  CAnimation(const CResourceManager::TexturePointer& texture, int frames, float fps, float x, float y, float w,
             float h);

  const CLifeline& GetLifeline() const { return lifeline_; }

 private:
  CResourceManager::TexturePointer texture_;
  CLifeline lifeline_;
};

// One frame of the whole image (not the padded surface), hot spot in the middle, from the process's
// resource manager or a given one.
CAnimation* CreateAnimationByTextureName(const std::string& name);
CAnimation* CreateAnimationByTextureName(CResourceManager& resources, const std::string& name);
// The old image goes before the new one is made, so its texture handle is released first.
void ReplaceByTextureName(std::unique_ptr<CAnimation>& image, const std::string& name);

}  // namespace Tamberin
