/*
 * Parses the parameters of draw resources and turns each descriptor into an engine drawing object
 * on demand. Each Get creates its object on the first call from the parsed values and keeps it in
 * the descriptor. Get then returns the object's address as the handle, and Free drops the
 * descriptor's reference. Sprites and animations are held through shared pointers, so a particle
 * system can keep its sprite alive after the sprite descriptor frees it. Fonts, particle systems
 * and meshes have a single owner. Texture names are resolved through the catalog, in the
 * descriptor's resource group, at creation time.
 */
#include "engine/Resources/ResDrawDescriptors.h"

#include "engine/Interface/VELA.h"
#include "engine/Resources/velaResourceCatalog.h"
#include "engine/Resources/velaScriptTokenizer.h"

// Returns false for any keyword outside the quad set, so the caller falls through to its base.
bool RQuadParams::Parse(velaScriptTokenizer& tokenizer, int param) {
  switch (param) {
    case TTPAR_TEXTURE:
      texture = ReadStringValue(tokenizer);
      return true;
    case TTPAR_RECT:
      for (float& value : rect) value = ReadFloatValue(tokenizer);
      return true;
    case TTPAR_BLENDMODE:
      // Keeps the current bits and changes only those named, so defaults survive a partial list.
      blend = ReadBlendFlags(tokenizer, blend);
      return true;
    case TTPAR_COLOR:
      color = ReadColorValue(tokenizer);
      return true;
    case TTPAR_ZORDER:
      z = ReadFloatValue(tokenizer);
      return true;
    default:
      return false;
  }
}

RSprite::RSprite(const RSprite& base)
    : ResDesc(base), quad(base.quad), hotX(base.hotX), hotY(base.hotY), flipX(base.flipX), flipY(base.flipY) {}

bool RSprite::ParseParam(velaScriptTokenizer& tokenizer, int param) {
  switch (param) {
    case TTPAR_HOTSPOT:
      hotX = ReadFloatValue(tokenizer);
      hotY = ReadFloatValue(tokenizer);
      return true;
    case TTPAR_FLIP:
      flipX = ReadBoolValue(tokenizer);
      flipY = ReadBoolValue(tokenizer);
      return true;
    default:
      // Quad parameters are tried before the resource group, and ResDesc is reached only when
      // Parse returns false.
      return quad.Parse(tokenizer, param) || ResDesc::ParseParam(tokenizer, param);
  }
}

// Copies parameters only; the created animation stays with the source, so the copy starts empty.
RAnimation::RAnimation(const RAnimation& base) : RSprite(base), frames(base.frames), fps(base.fps), mode(base.mode) {}

bool RAnimation::ParseParam(velaScriptTokenizer& tokenizer, int param) {
  switch (param) {
    case TTPAR_FRAMES:
      frames = ReadIntValue(tokenizer);
      return true;
    case TTPAR_FPS:
      fps = ReadFloatValue(tokenizer);
      return true;
    case TTPAR_MODE:
      mode = ReadModeFlags(tokenizer, mode);
      return true;
    default:
      return RSprite::ParseParam(tokenizer, param);
  }
}

RFont::RFont(const RFont& base)
    : ResDesc(base),
      filename(base.filename),
      mipmap(base.mipmap),
      blend(base.blend),
      color(base.color),
      z(base.z),
      scale(base.scale),
      proportion(base.proportion),
      tracking(base.tracking),
      spacing(base.spacing),
      rotation(base.rotation) {}

bool RFont::ParseParam(velaScriptTokenizer& tokenizer, int param) {
  switch (param) {
    case TTPAR_FILENAME: filename = ReadStringValue(tokenizer); return true;
    case TTPAR_MIPMAP: mipmap = ReadBoolValue(tokenizer); return true;
    case TTPAR_BLENDMODE: blend = ReadBlendFlags(tokenizer, blend); return true;
    case TTPAR_COLOR: color = ReadColorValue(tokenizer); return true;
    case TTPAR_ZORDER: z = ReadFloatValue(tokenizer); return true;
    case TTPAR_SCALE: scale = ReadFloatValue(tokenizer); return true;
    case TTPAR_PROPORTION: proportion = ReadFloatValue(tokenizer); return true;
    case TTPAR_TRACKING: tracking = ReadFloatValue(tokenizer); return true;
    case TTPAR_SPACING: spacing = ReadFloatValue(tokenizer); return true;
    case TTPAR_ROTATION: rotation = ReadFloatValue(tokenizer); return true;
    default: return ResDesc::ParseParam(tokenizer, param);
  }
}

RParticle::RParticle(const RParticle& base) : ResDesc(base), filename(base.filename), sprite(base.sprite) {}

bool RParticle::ParseParam(velaScriptTokenizer& tokenizer, int param) {
  switch (param) {
    case TTPAR_FILENAME: filename = ReadStringValue(tokenizer); return true;
    case TTPAR_SPRITE: sprite = ReadStringValue(tokenizer); return true;
    default: return ResDesc::ParseParam(tokenizer, param);
  }
}

RDistort::RDistort(const RDistort& base) : ResDesc(base), quad(base.quad), cols(base.cols), rows(base.rows) {}

bool RDistort::ParseParam(velaScriptTokenizer& tokenizer, int param) {
  if (param == TTPAR_MESH) {
    cols = ReadIntValue(tokenizer);
    rows = ReadIntValue(tokenizer);
    return true;
  }
  return quad.Parse(tokenizer, param) || ResDesc::ParseParam(tokenizer, param);
}

// Used by both sprites and animations. It leaves out texture and rectangle, which the constructors
// take.
void RSprite::Setup(velaSprite& sprite) const {
  sprite.SetVertexColor(quad.color);
  sprite.SetZ(quad.z);
  sprite.SetBlendMode(quad.blend);
  sprite.SetHotSpot(hotX, hotY);
  sprite.SetFlip(flipX, flipY, false);
}

std::shared_ptr<velaSprite> RSprite::GetShared(velaResourceCatalog* catalog) {
  if (!sprite_) {
    // The texture is looked up only when the sprite is first made, so a later change to
    // quad.texture has no effect until Free.
    const velaTexture texture = catalog->FetchTexture(quad.texture.c_str(), resgroup);
    sprite_ = std::make_shared<velaSprite>(texture, quad.rect[0], quad.rect[1], quad.rect[2], quad.rect[3]);
    Setup(*sprite_);
  }
  return sprite_;
}

velaResHandle RSprite::Get(velaResourceCatalog* catalog) {
  // The temporary shared pointer dies at the end of this statement, but sprite_ keeps the object
  // alive, so the raw handle stays valid until Free.
  return reinterpret_cast<velaResHandle>(GetShared(catalog).get());
}

// Raw handles from Get are valid only up to this call; holders of pointers from GetShared keep the
// sprite alive after it.
void RSprite::Free() { sprite_.reset(); }

std::shared_ptr<velaAnimation> RAnimation::GetShared(velaResourceCatalog* catalog) {
  if (!animation_) {
    const velaTexture texture = catalog->FetchTexture(quad.texture.c_str(), resgroup);
    animation_ = std::make_shared<velaAnimation>(texture, frames, fps, quad.rect[0], quad.rect[1], quad.rect[2],
                                                 quad.rect[3]);
    Setup(*animation_);
    animation_->SetMode(mode);
  }
  return animation_;
}

velaResHandle RAnimation::Get(velaResourceCatalog* catalog) {
  return reinterpret_cast<velaResHandle>(GetShared(catalog).get());
}

void RAnimation::Free() { animation_.reset(); }

velaResHandle RFont::Get(velaResourceCatalog*) {
  if (!font_) {
    // The font loads its own file by name; the catalog and resource group play no part.
    font_ = std::make_unique<velaFont>(filename.c_str(), mipmap);
    font_->SetTextColor(color);
    font_->SetDepth(z);
    font_->SetLetterBlend(blend);
    font_->SetScale(scale);
    font_->SetProportion(proportion);
    font_->SetTracking(tracking);
    font_->SetSpacing(spacing);
    font_->SetRotation(rotation);
  }
  return reinterpret_cast<velaResHandle>(font_.get());
}

void RFont::Free() { font_.reset(); }

velaResHandle RParticle::Get(velaResourceCatalog* catalog) {
  if (!system_) {
    // The cast gives null both when no descriptor has that name and when the one found is not a
    // sprite kind; the system is then built with no sprite.
    auto* spriteDesc = dynamic_cast<RSprite*>(catalog->FindDescriptor(RES_SPRITE, sprite.c_str()));
    std::shared_ptr<velaSprite> shared = spriteDesc ? spriteDesc->GetShared(catalog) : nullptr;
    system_ = std::make_unique<velaParticleSystem>(filename.c_str(), std::move(shared));
  }
  return reinterpret_cast<velaResHandle>(system_.get());
}

void RParticle::Free() { system_.reset(); }

velaResHandle RDistort::Get(velaResourceCatalog* catalog) {
  // The size is checked only before a mesh exists. On failure nothing is stored, so every later
  // Get logs again and returns 0.
  if (!mesh_ && !velaWarpMesh::SizeFits(cols, rows)) {
    vela_->System_WriteLog("Distortion %s: a mesh of %d x %d vertices is too large.", name.c_str(), cols, rows);
    return 0;
  }
  if (!mesh_) {
    mesh_ = std::make_unique<velaWarpMesh>(cols, rows);
    mesh_->SetTexture(catalog->FetchTexture(quad.texture.c_str(), resgroup));
    mesh_->SetTextureRect(quad.rect[0], quad.rect[1], quad.rect[2], quad.rect[3]);
    mesh_->SetBlendMode(quad.blend);
    mesh_->Clear(quad.color, quad.z);
  }
  return reinterpret_cast<velaResHandle>(mesh_.get());
}

void RDistort::Free() { mesh_.reset(); }
