/*
 * Draws a textured quad cut from a rectangle of a texture, with an optional second texture layer.
 * The constructor and MapTexture turn the source rectangle into normalised texture coordinates,
 * and SetFlip swaps them between corners. The Draw functions only write vertex positions and then
 * pass the stored quad to the renderer. Colour, depth and blend stay in the quad between draws, so
 * a sprite shared by several users draws with whatever was set last. When a second layer is
 * present, Draw, DrawTransformed and DrawStretched recompute its offset on each call from the
 * layer position and origin.
 */
#include "engine/Drawing/velaSprite.h"

#include <cmath>
#include <utility>

namespace {

// A texture's surface size; a sprite without a usable texture maps its rectangle as is.
void SurfaceSize(VELA* vela, velaTexture texture, float* width, float* height) {
  const int w = texture ? vela->Texture_Width(texture, false) : 0;
  const int h = texture ? vela->Texture_Height(texture, false) : 0;
  *width = w > 0 ? float(w) : 1.0f;
  *height = h > 0 ? float(h) : 1.0f;
}

// The second-layer geometry comes from outside: a zero divisor gives no offset instead of inf.
float Ratio(float numerator, float denominator) { return denominator != 0.0f ? numerator / denominator : 0.0f; }

}  // namespace

velaSprite::velaSprite(velaTexture texture, float x, float y, float w, float h)
    : texX_(x), texY_(y), width_(w), height_(h) {
  quad_.tex = texture;
  quad_.blend = BLEND_DEFAULT;
  SurfaceSize(vela_.Get(), texture, &texWidth_, &texHeight_);
  for (velaQuadVertex& v : quad_.v) {
    // The vertex order is top-left, top-right, bottom-right, bottom-left; each starts opaque white
    // at depth 0.5.
    v.z = 0.5f;
    v.col = 0xFFFFFFFF;
  }
  MapTexture(x, y, w, h);
}

void velaSprite::MapTexture(float x, float y, float w, float h) {
  const bool xFlip = xFlip_, yFlip = yFlip_;
  // The flags are cleared so that SetFlip below finds them changed and swaps the freshly written
  // coordinates, keeping any earlier flip.
  xFlip_ = yFlip_ = false;
  const float u1 = x / texWidth_, v1 = y / texHeight_;
  const float u2 = (x + w) / texWidth_, v2 = (y + h) / texHeight_;
  quad_.v[0].tx = u1;
  quad_.v[0].ty = v1;
  quad_.v[1].tx = u2;
  quad_.v[1].ty = v1;
  quad_.v[2].tx = u2;
  quad_.v[2].ty = v2;
  quad_.v[3].tx = u1;
  quad_.v[3].ty = v2;
  SetFlip(xFlip, yFlip, hotSpotFlip_);
}

void velaSprite::PlaceRect(float x1, float y1, float x2, float y2) {
  quad_.v[0].x = x1;
  quad_.v[0].y = y1;
  quad_.v[1].x = x2;
  quad_.v[1].y = y1;
  quad_.v[2].x = x2;
  quad_.v[2].y = y2;
  quad_.v[3].x = x1;
  quad_.v[3].y = y2;
}

void velaSprite::Draw(float x, float y) {
  // The hot spot lands at (x, y): with hot spot (8, 8) and size 16×16, drawing at (100, 100)
  // covers 92 to 108.
  const float x1 = x - hotX_, y1 = y - hotY_;
  const float x2 = x1 + width_, y2 = y1 + height_;
  PlaceRect(x1, y1, x2, y2);
  if (quad_.tex2) SetLayerOffset();
  vela_->Gfx_DrawQuad(&quad_);
}

void velaSprite::TransformedCorners(float x, float y, float rotation, float hscale, float vscale,
                                    float corners[4][2]) const {
  // Corners are taken relative to the hot spot, scaled, then rotated about it, so the hot spot
  // stays at (x, y).
  const float left = -hotX_ * hscale, top = -hotY_ * vscale;
  const float right = (width_ - hotX_) * hscale, bottom = (height_ - hotY_) * vscale;
  const float offsets[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  const float c = rotation != 0.0f ? std::cos(rotation) : 1.0f;
  const float s = rotation != 0.0f ? std::sin(rotation) : 0.0f;
  for (int i = 0; i < 4; ++i) {
    const float px = offsets[i][0], py = offsets[i][1];
    if (rotation != 0.0f) {
      corners[i][0] = px * c - py * s + x;
      corners[i][1] = px * s + py * c + y;
    } else {
      corners[i][0] = px + x;
      corners[i][1] = py + y;
    }
  }
}

void velaSprite::DrawTransformed(float x, float y, float rotation, float hscale, float vscale) {
  // A vertical scale of 0 means the horizontal scale is used for both.
  if (vscale == 0.0f) vscale = hscale;
  float corners[4][2];
  TransformedCorners(x, y, rotation, hscale, vscale, corners);
  for (int i = 0; i < 4; ++i) {
    quad_.v[i].x = corners[i][0];
    quad_.v[i].y = corners[i][1];
  }
  if (quad_.tex2) {
    SetLayerOffset();
    // The layer offset is rotated with the sprite so the second texture turns with it.
    if (rotation != 0.0f) {
      const float c = std::cos(rotation), s = std::sin(rotation);
      const float u = quad_.offset2u, v = quad_.offset2v;
      quad_.offset2u = u * c - v * s;
      quad_.offset2v = v * c + u * s;
    }
  }
  vela_->Gfx_DrawQuad(&quad_);
}

void velaSprite::DrawStretched(float x1, float y1, float x2, float y2) {
  PlaceRect(x1, y1, x2, y2);
  if (quad_.tex2) {
    float layerWidth, layerHeight;
    SurfaceSize(vela_.Get(), quad_.tex2, &layerWidth, &layerHeight);
    // ku and kv are source pixels per screen pixel, and they are negative when the sprite is
    // flipped on that axis.
    const float ku = Ratio(texWidth_ * (quad_.v[1].tx - quad_.v[0].tx), x2 - x1);
    const float kv = Ratio(texHeight_ * (quad_.v[2].ty - quad_.v[1].ty), y2 - y1);
    quad_.offset2u = ku * Ratio(layerPosX_ - Ratio(layerOriginX_, ku), layerWidth);
    quad_.offset2v = kv * Ratio(layerPosY_ - Ratio(layerOriginY_, kv), layerHeight);
  }
  vela_->Gfx_DrawQuad(&quad_);
}

void velaSprite::DrawCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
  quad_.v[0].x = x0;
  quad_.v[0].y = y0;
  quad_.v[1].x = x1;
  quad_.v[1].y = y1;
  quad_.v[2].x = x2;
  quad_.v[2].y = y2;
  quad_.v[3].x = x3;
  quad_.v[3].y = y3;
  // The second layer's offset is left as it was.
  vela_->Gfx_DrawQuad(&quad_);
}

velaRect velaSprite::GetTransformedBounds(float x, float y, float rotation, float hscale, float vscale) const {
  float corners[4][2];
  TransformedCorners(x, y, rotation, hscale, vscale, corners);
  velaRect bounds;
  // The result is the axis-aligned box around the four transformed corners.
  for (const auto& corner : corners) bounds.IncludePoint(corner[0], corner[1]);
  return bounds;
}

void velaSprite::SetLayerOffset() {
  float layerWidth, layerHeight;
  SurfaceSize(vela_.Get(), quad_.tex2, &layerWidth, &layerHeight);
  // The layer position is divided by the layer scale, shifted by the origin and normalised by the
  // layer texture's size.
  quad_.offset2u = Ratio(Ratio(layerPosX_, quad_.scale2u) - layerOriginX_, layerWidth);
  quad_.offset2v = Ratio(Ratio(layerPosY_, quad_.scale2v) - layerOriginY_, layerHeight);
}

void velaSprite::ChangeTexture(velaTexture texture) {
  float width, height;
  SurfaceSize(vela_.Get(), texture, &width, &height);
  quad_.tex = texture;
  // A texture of the same size needs no change, since the coordinates already map the same pixels.
  if (width == texWidth_ && height == texHeight_) return;
  for (velaQuadVertex& v : quad_.v) {
    // Rescaling keeps the same pixels: moving from a 256-wide to a 512-wide texture turns 0.5
    // (pixel 128) into 0.25.
    v.tx = v.tx * texWidth_ / width;
    v.ty = v.ty * texHeight_ / height;
  }
  texWidth_ = width;
  texHeight_ = height;
}

void velaSprite::SetSourceRect(float x, float y, float w, float h) {
  texX_ = x;
  texY_ = y;
  width_ = w;
  height_ = h;
  // The flip state is kept, because MapTexture reapplies it to the new coordinates.
  MapTexture(x, y, w, h);
}

void velaSprite::MirrorHotSpot() {
  if (xFlip_) hotX_ = width_ - hotX_;
  if (yFlip_) hotY_ = height_ - hotY_;
}

void velaSprite::SetFlip(bool xFlip, bool yFlip, bool hotSpotFlip) {
  // The hot spot mirroring for the old setting is undone before the new setting is applied, both
  // using the flip flags held before this call.
  if (hotSpotFlip_) MirrorHotSpot();
  hotSpotFlip_ = hotSpotFlip;
  if (hotSpotFlip_) MirrorHotSpot();

  velaQuadVertex* v = quad_.v;
  if (xFlip != xFlip_) {
    xFlip_ = xFlip;
    // A horizontal flip swaps the left and right corners' coordinates, and a vertical flip below
    // swaps top and bottom.
    std::swap(v[0].tx, v[1].tx);
    std::swap(v[0].ty, v[1].ty);
    std::swap(v[3].tx, v[2].tx);
    std::swap(v[3].ty, v[2].ty);
  }
  if (yFlip != yFlip_) {
    yFlip_ = yFlip;
    std::swap(v[0].tx, v[3].tx);
    std::swap(v[0].ty, v[3].ty);
    std::swap(v[1].tx, v[2].tx);
    std::swap(v[1].ty, v[2].ty);
  }
}

void velaSprite::SetVertexColor(uint32_t color, int index) {
  // An index of -1 sets all four vertices; any other index outside 0 to 3 is ignored.
  if (index == -1) {
    for (velaQuadVertex& v : quad_.v) v.col = color;
  } else if (index >= 0 && index < 4) {
    quad_.v[index].col = color;
  }
}

void velaSprite::SetZ(float z, int index) {
  if (index == -1) {
    for (velaQuadVertex& v : quad_.v) v.z = z;
  } else if (index >= 0 && index < 4) {
    quad_.v[index].z = z;
  }
}

// An index outside 0 to 3 gives 0.
uint32_t velaSprite::GetColor(int index) const { return index >= 0 && index < 4 ? quad_.v[index].col : 0; }

void velaSprite::SetHotSpot(float x, float y) {
  hotX_ = x;
  hotY_ = y;
}

void velaSprite::GetHotSpot(float* x, float* y) const {
  *x = hotX_;
  *y = hotY_;
}

void velaSprite::GetTextureRect(float* x, float* y, float* w, float* h) const {
  *x = texX_;
  *y = texY_;
  *w = width_;
  *h = height_;
}

void velaSprite::SetSecondLayer(velaTexture texture, float originX, float originY, float scaleU, float scaleV) {
  // The origin is kept for the offset computed at draw time, while the scale goes into the quad
  // for the renderer.
  quad_.tex2 = texture;
  layerOriginX_ = originX;
  layerOriginY_ = originY;
  quad_.scale2u = scaleU;
  quad_.scale2v = scaleV;
  // A unit square: the renderer's layer transform then works in the sprite's pixels.
  const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    quad_.v[i].tx2 = corners[i][0];
    quad_.v[i].ty2 = corners[i][1];
  }
}

void velaSprite::SetLayerPos(float x, float y) {
  layerPosX_ = x;
  layerPosY_ = y;
}

void velaSprite::GetLayerPos(float* x, float* y) const {
  *x = layerPosX_;
  *y = layerPosY_;
}

// This returns vertex 0's texel in pixels; after a flip it is another corner of the source
// rectangle.
void velaSprite::GetFirstTexel(float* x, float* y) const {
  *x = quad_.v[0].tx * texWidth_;
  *y = quad_.v[0].ty * texHeight_;
}
