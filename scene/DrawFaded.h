// Drawing an image with its colour's alpha times an opacity: the first corner's colour is taken,
// its alpha scaled (truncated) into all four corners for the draw, and put back afterwards so the
// image keeps the colour its owner gave it.
#pragma once

#include <cstdint>

#include "engine/Drawing/velaSprite.h"
#include "scene/AlphaByte.h"

namespace OrrinFramework {

template <class Draw>
void DrawFaded(velaSprite& image, float opacity, Draw draw) {
  const uint32_t color = image.GetColor(0);
  const uint32_t faded = AlphaByte(float(color >> 24) * opacity);
  image.SetVertexColor((color & 0x00FFFFFFu) | (faded << 24));
  draw();
  image.SetVertexColor(color);
}

}  // namespace OrrinFramework
