// Descriptors of the kinds built from other resources: sprites, animations, fonts, particle
// systems and warp meshes.
#pragma once

#include <memory>

#include "engine/Resources/ResDesc.h"
#include "engine/Drawing/velaAnimation.h"
#include "engine/Drawing/velaFont.h"
#include "engine/Drawing/velaParticleSystem.h"
#include "engine/Drawing/velaSprite.h"
#include "engine/Interface/velaTypes.h"
#include "engine/Drawing/velaWarpMesh.h"

// What sprites, animations and warp meshes share: a rectangle of a texture drawn in a colour.
struct RQuadParams {
  std::string texture;
  float rect[4] = {0, 0, 0, 0};
  int blend = BLEND_DEFAULT;
  uint32_t color = 0xFFFFFFFF;
  float z = 0.5f;

  bool Parse(velaScriptTokenizer& tokenizer, int param);
};

class RSprite : public ResDesc {
 public:
  RSprite() = default;
  RSprite(const RSprite& base);
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  bool ParseParam(velaScriptTokenizer& tokenizer, int param) override;
  std::unique_ptr<ResDesc> Derive() const override { return std::make_unique<RSprite>(*this); }

  RQuadParams quad;
  float hotX = 0.0f;
  float hotY = 0.0f;
  bool flipX = false;
  bool flipY = false;

  // Particle systems share the sprite, so freeing this group never pulls it from under them.
  std::shared_ptr<velaSprite> GetShared(velaResourceCatalog* catalog);

 protected:
  // Applies the sprite parameters to a new sprite or animation.
  void Setup(velaSprite& sprite) const;

 private:
  std::shared_ptr<velaSprite> sprite_;
};

class RAnimation final : public RSprite {
 public:
  RAnimation() = default;
  RAnimation(const RAnimation& base);
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  bool ParseParam(velaScriptTokenizer& tokenizer, int param) override;
  std::unique_ptr<ResDesc> Derive() const override { return std::make_unique<RAnimation>(*this); }

  int frames = 1;
  float fps = 12.0f;
  int mode = 4;  // FORWARD, NOPINGPONG, LOOP

  // For holders that keep the animation (a cursor, an animation entity): while one does, freeing
  // its group leaves the animation and its texture.
  std::shared_ptr<velaAnimation> GetShared(velaResourceCatalog* catalog);
  bool IsHeld() const override { return animation_.use_count() > 1; }
  bool HoldsTexture(const std::string& texture) const override { return IsHeld() && quad.texture == texture; }

 private:
  std::shared_ptr<velaAnimation> animation_;
};

class RFont final : public ResDesc {
 public:
  RFont() = default;
  RFont(const RFont& base);
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  bool ParseParam(velaScriptTokenizer& tokenizer, int param) override;
  std::unique_ptr<ResDesc> Derive() const override { return std::make_unique<RFont>(*this); }

  std::string filename;
  bool mipmap = false;
  int blend = BLEND_DEFAULT;
  uint32_t color = 0xFFFFFFFF;
  float z = 0.5f;
  float scale = 1.0f;
  float proportion = 1.0f;
  float tracking = 0.0f;
  float spacing = 1.0f;
  float rotation = 0.0f;

 private:
  std::unique_ptr<velaFont> font_;
};

class RParticle final : public ResDesc {
 public:
  RParticle() = default;
  RParticle(const RParticle& base);
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  bool ParseParam(velaScriptTokenizer& tokenizer, int param) override;
  std::unique_ptr<ResDesc> Derive() const override { return std::make_unique<RParticle>(*this); }

  std::string filename;
  std::string sprite;

 private:
  std::unique_ptr<velaParticleSystem> system_;
};

class RDistort final : public ResDesc {
 public:
  RDistort() = default;
  RDistort(const RDistort& base);
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  bool ParseParam(velaScriptTokenizer& tokenizer, int param) override;
  std::unique_ptr<ResDesc> Derive() const override { return std::make_unique<RDistort>(*this); }

  RQuadParams quad;
  int cols = 2;
  int rows = 2;

 private:
  std::unique_ptr<velaWarpMesh> mesh_;
};
