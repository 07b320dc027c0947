/*
 * Pixel tests for sprite entities: a screen point is carried into the sprite's own frame, checked
 * against its bounds, then against the alpha of one texel locked around the read. Also sets cubic
 * Bézier keys on an animation effector and counts text lines.
 */
#include "scene/EntityFunctions.h"

#include <algorithm>

#include "engine/Interface/velaEngineRef.h"
#include "engine/Drawing/velaSprite.h"
#include "scene/CAnimationEffector.h"

namespace Tamberin {

namespace {

// Reads one texel of the image read-only; (x, y) already lies inside it.
bool LockedAlphaNonZero(velaTexture texture, int x, int y) {
  velaEngineRef vela;
  const uint32_t* texel = vela->Texture_LockPixels(texture, true, x, y, 1, 1);
  const bool opaque = texel && (*texel >> 24) != 0;
  vela->Texture_UnlockPixels(texture);
  return opaque;
}

bool InsideImage(velaTexture texture, int x, int y) {
  velaEngineRef vela;
  return x >= 0 && y >= 0 && x < vela->Texture_Width(texture, true) && y < vela->Texture_Height(texture, true);
}

}  // namespace

void SetBezierKeys(OrrinFramework::CAnimationEffector* effector, const velaVector& start, const velaVector& control1,
                   const velaVector& end, const velaVector& control2, unsigned count, float duration,
                   float startTime) {
  // count segments give count + 1 keys from r = 0 to 1; count 0 sets a single key at the start
  // point and startTime.
  const float step = count ? 1.0f / float(count) : 0.0f;
  float r = 0.0f;
  for (unsigned k = 0; k <= count; ++k, r += step) {
    const float s = 1.0f - r;
    // Bernstein weights; at r = 0.5 they are 0.125, 0.375, 0.375, 0.125. control2 weighs with c
    // and end with d, whatever the parameter order.
    const float a = s * s * s, b = 3.0f * r * s * s, c = 3.0f * r * r * s, d = r * r * r;
    const float time = r * duration + startTime;
    effector->SetKey(OrrinFramework::CAnimationEffector::kX, time,
                     a * start.x + b * control1.x + c * control2.x + d * end.x);
    effector->SetKey(OrrinFramework::CAnimationEffector::kY, time,
                     a * start.y + b * control1.y + c * control2.y + d * end.y);
  }
}

velaVector ScreenToSpriteLocal(const OrrinFramework::CEntity& entity, const velaSprite& sprite,
                               const velaVector& point) {
  // The entity transform undone in reverse: offset from its position, turned back by its angle,
  // divided by its scales, shifted by the hot spot.
  velaVector local(point.x - entity.GetScrX(), point.y - entity.GetScrY());
  local.Rotate(-entity.GetScrAngle());
  float hotX = 0.0f, hotY = 0.0f;
  sprite.GetHotSpot(&hotX, &hotY);
  return velaVector(local.x / entity.GetScrScaleX() + hotX, local.y / entity.GetScrScaleY() + hotY);
}

bool TexelAlphaNonZero(velaTexture texture, float x, float y) {
  velaEngineRef vela;
  const int width = vela->Texture_Width(texture, true);
  const int height = vela->Texture_Height(texture, true);
  if (width <= 0 || height <= 0) return false;
  // Coordinates wrap by the image size: x 300 in a 256-wide image reads texel 44.
  int tx = int(x) % width, ty = int(y) % height;
  // The remainder keeps the dividend's sign: a point left of or above the image has no texel.
  if (tx < 0 || ty < 0) return false;
  return LockedAlphaNonZero(texture, tx, ty);
}

bool HitTestSpritePixel(const OrrinFramework::CEntity& entity, const velaSprite& sprite, const velaVector& point) {
  // A zero scale would divide by zero in ScreenToSpriteLocal.
  if (entity.GetScrScaleX() == 0.0f || entity.GetScrScaleY() == 0.0f) return false;
  const velaVector local = ScreenToSpriteLocal(entity, sprite, point);
  float originX = 0.0f, originY = 0.0f;
  sprite.GetFirstTexel(&originX, &originY);
  if (!InsideImage(sprite.GetTexture(), int(originX), int(originY)) || originX < 0.0f || originY < 0.0f)
    return false;
  if (local.x < 0.0f || local.y < 0.0f || local.x >= sprite.GetWidth() || local.y >= sprite.GetHeight())
    return false;
  // The local point is offset by the sprite's first texel in the image.
  return TexelAlphaNonZero(sprite.GetTexture(), originX + local.x, originY + local.y);
}

bool HitTestSpriteRectPixel(const velaSprite& sprite, float dx, float dy) {
  float hotX = 0.0f, hotY = 0.0f;
  sprite.GetHotSpot(&hotX, &hotY);
  // dx, dy are measured from the hot spot; the texel sits at that point plus the texture
  // rectangle's origin.
  const float px = hotX + dx, py = hotY + dy;
  if (px < 0.0f || py < 0.0f || px >= sprite.GetWidth() || py >= sprite.GetHeight()) return false;
  float texX = 0.0f, texY = 0.0f, w = 0.0f, h = 0.0f;
  sprite.GetTextureRect(&texX, &texY, &w, &h);
  const int x = int(texX + px), y = int(texY + py);
  return InsideImage(sprite.GetTexture(), x, y) && LockedAlphaNonZero(sprite.GetTexture(), x, y);
}

// An empty string counts as one line and "a\nb\n" as three.
int CountLines(const std::string& text) { return 1 + int(std::count(text.begin(), text.end(), '\n')); }

}  // namespace Tamberin
