// Functions the entity classes share: the Bezier key maker, a screen point in a sprite's own
// pixels, the pixel-exact alpha hit tests of sprites and a line counter.
#pragma once

#include <string>

#include "engine/Interface/velaTypes.h"
#include "engine/Drawing/velaVector.h"

class velaSprite;

namespace OrrinFramework {
class CAnimationEffector;
class CEntity;
}  // namespace OrrinFramework

namespace Tamberin {

// count + 1 keys on the x and y channels along the cubic curve. Mind the order: the third point
// is the end, the fourth the second control point.
void SetBezierKeys(OrrinFramework::CAnimationEffector* effector, const velaVector& start, const velaVector& control1,
                   const velaVector& end, const velaVector& control2, unsigned count, float duration,
                   float startTime);
// The point in the sprite's pixel rectangle, as the sprite entities draw it.
velaVector ScreenToSpriteLocal(const OrrinFramework::CEntity& entity, const velaSprite& sprite,
                               const velaVector& point);
// The texel at (x, y), wrapped into the image, has a non-zero alpha. False without an image size
// or when the lock fails; the texture always ends unlocked.
bool TexelAlphaNonZero(velaTexture texture, float x, float y);
bool HitTestSpritePixel(const OrrinFramework::CEntity& entity, const velaSprite& sprite, const velaVector& point);
// (dx, dy) from the hot spot. False for a texel outside the texture's image.
bool HitTestSpriteRectPixel(const velaSprite& sprite, float dx, float dy);
int CountLines(const std::string& text);

}  // namespace Tamberin
