/*
 * Script helpers on engine sprites: colour strings in and hex strings out, a texture rectangle
 * that scrolls with wrap-around, and the hot spot read one coordinate at a time.
 */
#include "scene/AnimationFunctions.h"

#include <cmath>

#include "Tamberin/Core/Utils/StringUtils.h"
#include "engine/Drawing/velaSprite.h"
#include "engine/Interface/velaEngineRef.h"
#include "scene/ColorString.h"

namespace Tamberin {

void SetSpriteColor(velaSprite& sprite, const std::string& color) { sprite.SetVertexColor(ParseColorString(color)); }

std::string GetSpriteColorStr(const velaSprite& sprite) { return IntToHexString(sprite.GetColor(0)); }

void ChangeTextureRect(velaSprite& sprite, float dx, float dy) {
  velaEngineRef vela;
  const float width = float(vela->Texture_Width(sprite.GetTexture(), true));
  const float height = float(vela->Texture_Height(sprite.GetTexture(), true));
  if (width <= 0.0f || height <= 0.0f) return;
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  sprite.GetTextureRect(&x, &y, &w, &h);
  x += dx;
  y += dy;
  // x - width * floor(x / width) wraps into [0, width): with width 256, x = 260 gives 4 and x = -5
  // gives 251; the rectangle's own width and height stay as they were.
  sprite.SetSourceRect(x - width * std::floor(x / width), y - height * std::floor(y / height), w, h);
}

float GetHotX(const velaSprite& sprite) {
  float x = 0.0f, y = 0.0f;
  sprite.GetHotSpot(&x, &y);
  return x;
}

float GetHotY(const velaSprite& sprite) {
  float x = 0.0f, y = 0.0f;
  sprite.GetHotSpot(&x, &y);
  return y;
}

}  // namespace Tamberin
