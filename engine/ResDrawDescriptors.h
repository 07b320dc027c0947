// Descriptors of the kinds built from other resources: sprites, animations, fonts, particle
// systems and warp meshes.
#pragma once

#include "engine/ResDesc.h"
#include "engine/velaTypes.h"

class velaSprite;
class velaAnimation;
class velaFont;
class velaParticleSystem;
class velaWarpMesh;

// What sprites, animations and warp meshes share: a rectangle of a texture drawn in a colour.
struct RQuadParams {
  // The texture name as written in the script.
  std::string texture;
  // Filled in order by the four RECT values; stays all zero until a RECT line is read.
  float rect[4] = {0, 0, 0, 0};
  // A set of bits that BLENDMODE values set or clear one at a time.
  int blend = BLEND_DEFAULT;
  // Opaque white until a COLOR line gives a hex colour.
  uint32_t color = 0xFFFFFFFF;
  float z = 0.5f;

  // True only for TEXTURE, RECT, BLENDMODE, COLOR and ZORDER.
  bool Parse(velaScriptTokenizer& tokenizer, int param);
};

class RSprite : public ResDesc {
 public:
  RSprite() = default;
  RSprite(const RSprite& base);
  ~RSprite() override;
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  bool ParseParam(velaScriptTokenizer& tokenizer, int param) override;
  // Goes through the copy constructor, so the new descriptor has the same parameters and no
  // created sprite.
  std::unique_ptr<ResDesc> Derive() const override { return std::make_unique<RSprite>(*this); }

  RQuadParams quad;
  float hotX = 0.0f;
  float hotY = 0.0f;
  bool flipX = false;
  bool flipY = false;

 protected:
  // Applies the sprite parameters to a new sprite or animation.
  void Setup(velaSprite* sprite) const;

 private:
  // Null in a new or derived descriptor, because the copy constructor leaves it out.
  velaSprite* sprite_ = nullptr;
};

// Reuses the sprite parameters and their parse chain, and adds frame count, speed and play mode.
class RAnimation final : public RSprite {
 public:
  RAnimation() = default;
  RAnimation(const RAnimation& base);
  ~RAnimation() override;
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  bool ParseParam(velaScriptTokenizer& tokenizer, int param) override;
  std::unique_ptr<ResDesc> Derive() const override { return std::make_unique<RAnimation>(*this); }

  int frames = 1;
  float fps = 12.0f;
  // Bits as ReadModeFlags sets them: 0x1 reverse, 0x2 ping-pong, 0x4 loop; 4 is loop alone.
  int mode = 4;  // FORWARD, NOPINGPONG, LOOP

 private:
  velaAnimation* animation_ = nullptr;
};

class RFont final : public ResDesc {
 public:
  RFont() = default;
  RFont(const RFont& base);
  ~RFont() override;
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
  velaFont* font_ = nullptr;
};

class RParticle final : public ResDesc {
 public:
  RParticle() = default;
  RParticle(const RParticle& base);
  ~RParticle() override;
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  bool ParseParam(velaScriptTokenizer& tokenizer, int param) override;
  std::unique_ptr<ResDesc> Derive() const override { return std::make_unique<RParticle>(*this); }

  std::string filename;
  // The name of a sprite descriptor, looked up when the particle system is made, not a texture
  // name.
  std::string sprite;

 private:
  velaParticleSystem* system_ = nullptr;
};

class RDistort final : public ResDesc {
 public:
  RDistort() = default;
  RDistort(const RDistort& base);
  ~RDistort() override;
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  bool ParseParam(velaScriptTokenizer& tokenizer, int param) override;
  std::unique_ptr<ResDesc> Derive() const override { return std::make_unique<RDistort>(*this); }

  RQuadParams quad;
  // Counted in vertices, as the size message in Get reports them.
  int cols = 2;
  int rows = 2;

 private:
  velaWarpMesh* mesh_ = nullptr;
};
