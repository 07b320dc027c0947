// What scripts do to the engine's sprites and animations beyond their own operations: colours as
// colour strings, and texture rectangles that scroll with wrap-around.
#pragma once

#include <cstdint>
#include <string>

class velaSprite;

namespace Tamberin {

// All four corners.
void SetSpriteColor(velaSprite& sprite, const std::string& color);
// The first corner's colour.
std::string GetSpriteColorStr(const velaSprite& sprite);
// Moves the source rectangle, wrapped into the texture's image; without an image size nothing
// changes.
void ChangeTextureRect(velaSprite& sprite, float dx, float dy);
float GetHotX(const velaSprite& sprite);
float GetHotY(const velaSprite& sprite);

}  // namespace Tamberin
