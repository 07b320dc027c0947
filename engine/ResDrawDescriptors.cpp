/*
 * Reads the script parameters of sprite, animation, font, particle and distortion descriptors, and
 * copies them when a descriptor is derived. Each ParseParam handles its own keywords and passes
 * any other keyword along a chain. Animation passes to sprite, sprite and distortion pass first to
 * the shared quad parameters, and every chain ends at ResDesc, which takes only the resource
 * group. A false result at the end means no kind in the chain knew the keyword. Copy constructors
 * copy parameters only, never the created object, so a derived descriptor starts without a
 * resource.
 */
#include "engine/ResDrawDescriptors.h"

#include "engine/VELA.h"
#include "engine/velaResourceCatalog.h"
#include "engine/velaScriptTokenizer.h"

// Handles only the keywords common to textured quads and returns false for any other, so the
// caller can try its own base next.
bool RQuadParams::Parse(velaScriptTokenizer& tokenizer, int param) {
  switch (param) {
    case TTPAR_TEXTURE:
      texture = ReadStringValue(tokenizer);
      return true;
    case TTPAR_RECT:
      // RECT takes four values in a row, each read after its own separator, filling rect in order.
      for (float& value : rect) value = ReadFloatValue(tokenizer);
      return true;
    case TTPAR_BLENDMODE:
      // Starts from the current bits rather than replacing them, so a BLENDMODE line changes only
      // the bits it names.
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

// ResDesc's copy constructor takes a fresh engine reference, and sprite_ is not copied, so the new
// descriptor has no sprite.
RSprite::RSprite(const RSprite& base)
    : ResDesc(base), quad(base.quad), hotX(base.hotX), hotY(base.hotY), flipX(base.flipX), flipY(base.flipY) {}

// Inside a destructor the virtual call runs this class's own Free. RAnimation's destructor frees
// its part, and this one then frees the sprite part.
RSprite::~RSprite() { Free(); }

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
      // Short-circuit: ResDesc is asked only when the quad parameters did not take the keyword.
      return quad.Parse(tokenizer, param) || ResDesc::ParseParam(tokenizer, param);
  }
}

RAnimation::RAnimation(const RAnimation& base) : RSprite(base), frames(base.frames), fps(base.fps), mode(base.mode) {}

RAnimation::~RAnimation() { Free(); }

bool RAnimation::ParseParam(velaScriptTokenizer& tokenizer, int param) {
  switch (param) {
    case TTPAR_FRAMES:
      frames = ReadIntValue(tokenizer);
      return true;
    case TTPAR_FPS:
      fps = ReadFloatValue(tokenizer);
      return true;
    case TTPAR_MODE:
      // Starts from the current mode (4 by default), so only the bits named on the line change.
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

RFont::~RFont() { Free(); }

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

RParticle::~RParticle() { Free(); }

bool RParticle::ParseParam(velaScriptTokenizer& tokenizer, int param) {
  switch (param) {
    case TTPAR_FILENAME: filename = ReadStringValue(tokenizer); return true;
    case TTPAR_SPRITE: sprite = ReadStringValue(tokenizer); return true;
    default: return ResDesc::ParseParam(tokenizer, param);
  }
}

RDistort::RDistort(const RDistort& base) : ResDesc(base), quad(base.quad), cols(base.cols), rows(base.rows) {}

RDistort::~RDistort() { Free(); }

bool RDistort::ParseParam(velaScriptTokenizer& tokenizer, int param) {
  // MESH reads two integers, columns first and then rows; their size is not checked while parsing.
  if (param == TTPAR_MESH) {
    cols = ReadIntValue(tokenizer);
    rows = ReadIntValue(tokenizer);
    return true;
  }
  return quad.Parse(tokenizer, param) || ResDesc::ParseParam(tokenizer, param);
}

// The drawing classes these create are being built; until then nothing is created.
velaResHandle RSprite::Get(velaResourceCatalog*) { return 0; }
void RSprite::Free() {}
void RSprite::Setup(velaSprite*) const {}
velaResHandle RAnimation::Get(velaResourceCatalog*) { return 0; }
void RAnimation::Free() {}
velaResHandle RFont::Get(velaResourceCatalog*) { return 0; }
void RFont::Free() {}
velaResHandle RParticle::Get(velaResourceCatalog*) { return 0; }
void RParticle::Free() {}
velaResHandle RDistort::Get(velaResourceCatalog*) { return 0; }
void RDistort::Free() {}
