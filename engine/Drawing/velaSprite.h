// engine/Drawing/: what the engine draws (sprites, animations, fonts, particle systems, warp
// meshes), the value types of drawing and the geometry helpers the framework and the scene layer
// share. Depends on the engine interface alone.
//
// A textured quad cut from a source rectangle of a texture: hot spot, flips, a colour and depth
// per corner, a blend mode and an optional second texture layer laid over it.
#pragma once

#include <cstdint>

#include "engine/Interface/velaEngineRef.h"
#include "engine/Drawing/velaRect.h"
#include "engine/Interface/velaTypes.h"

class velaSprite {
 public:
  // Without a texture the source rectangle is in texture coordinates (a 1 x 1 texture).
  velaSprite(velaTexture texture, float x, float y, float w, float h);
  velaSprite(const velaSprite&) = default;
  velaSprite& operator=(const velaSprite&) = default;
  virtual ~velaSprite() = default;

  // The hot spot lands on (x, y).
  void Draw(float x, float y);
  // A vertical scale of 0 takes the horizontal one.
  void DrawTransformed(float x, float y, float rotation, float hscale, float vscale = 0.0f);
  void DrawStretched(float x1, float y1, float x2, float y2);
  // Corners in the order top-left, top-right, bottom-right, bottom-left.
  void DrawCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
  velaRect GetTransformedBounds(float x, float y, float rotation, float hscale, float vscale) const;

  // Keeps the source rectangle in pixels: the coordinates are rescaled to the new texture.
  void ChangeTexture(velaTexture texture);
  // Flips already set stay set.
  void SetSourceRect(float x, float y, float w, float h);
  // The hot spot follows a flip only when that flip was in place before the hot-spot flip was
  // asked for.
  void SetFlip(bool xFlip, bool yFlip, bool hotSpotFlip = false);
  // Index -1 sets all four corners, 0-3 one corner (top-left, top-right, bottom-right,
  // bottom-left); any other index is ignored.
  void SetVertexColor(uint32_t color, int index = -1);
  void SetZ(float z, int index = -1);
  void SetBlendMode(int mode) { quad_.blend = mode; }
  void SetHotSpot(float x, float y);
  // The second layer is mapped at the sprite's own pixel scale divided by (scaleU, scaleV); its
  // point (originX, originY) lies under the layer position.
  void SetSecondLayer(velaTexture texture, float originX, float originY, float scaleU, float scaleV);
  void SetLayerPos(float x, float y);

  // 0 for an index outside 0-3.
  uint32_t GetColor(int index) const;
  void GetHotSpot(float* x, float* y) const;
  void GetTextureRect(float* x, float* y, float* w, float* h) const;
  void GetLayerPos(float* x, float* y) const;
  float GetWidth() const { return width_; }
  velaTexture GetTexture() const { return quad_.tex; }
  // The quad as the last placement left it; its texture coordinates show the current frame.
  const velaTexturedQuad& GetQuad() const { return quad_; }
  // The top-left corner's texture coordinates in texels of the surface.
  void GetFirstTexel(float* x, float* y) const;
  float GetHeight() const { return height_; }

 protected:
  VELA* Engine() const { return vela_.Get(); }
  // Points the first-texture coordinates at a rectangle of the texture, keeping the flips.
  void MapTexture(float x, float y, float w, float h);

 private:
  // The quad as an axis-aligned rectangle.
  void PlaceRect(float x1, float y1, float x2, float y2);
  void TransformedCorners(float x, float y, float rotation, float hscale, float vscale, float corners[4][2]) const;
  // The second layer's offset for drawing at the sprite's own scale.
  void SetLayerOffset();
  void MirrorHotSpot();

  velaEngineRef vela_;
  velaTexturedQuad quad_;
  float texX_, texY_, width_, height_;
  float texWidth_ = 1.0f, texHeight_ = 1.0f;
  float hotX_ = 0.0f, hotY_ = 0.0f;
  bool xFlip_ = false, yFlip_ = false, hotSpotFlip_ = false;
  float layerOriginX_ = 0.0f, layerOriginY_ = 0.0f;
  float layerPosX_ = 0.0f, layerPosY_ = 0.0f;
};
