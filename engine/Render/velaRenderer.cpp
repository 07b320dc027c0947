/*
 * Queues primitives in the device's vertex buffer, which stays locked while a scene is open:
 * count_ primitives of kind_, all drawn with texture_, secondTexture_, blend_ and the texture
 * matrix. Each draw call compares its state with these and flushes when any differs or the batch
 * is full; Flush unlocks, draws and locks again. Attach and InitDeviceResources come before
 * BeginScene. Every device state change flushes first, so queued primitives keep the state they
 * were queued with.
 */
#include "engine/Render/velaRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/Render/velaBlendMode.h"
#include "engine/Render/velaMatrix.h"

using platform::Matrix4;

namespace {

// 4000 vertices hold 2000 lines, 1333 triangles or 1000 quads; the 1000 quads need the 6000
// indices of kQuadIndices.
constexpr int kMaxLines = velaRenderer::kVertices / VELAPRIM_LINES;
constexpr int kMaxTriangles = velaRenderer::kVertices / VELAPRIM_TRIPLES;
constexpr int kMaxQuads = velaRenderer::kVertices / VELAPRIM_QUADS;

// One axis of the second layer's scale; a zero divisor leaves the axis as it is.
float LayerScale(float numerator, float denominator, float scale) {
  if (denominator == 0.0f || scale == 0.0f) return 1.0f;
  return numerator / denominator / scale;
}

}  // namespace

// device_ is set before SetProjection so the projection also reaches the device; the buffers come
// only from InitDeviceResources.
void velaRenderer::Attach(platform::GraphicsDevice* device, int screenWidth, int screenHeight, bool depthBuffer) {
  device_ = device;
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  depthBuffer_ = depthBuffer;
  sceneOpen_ = false;
  vertices_ = nullptr;
  target_ = 0;
  SetProjection(screenWidth, screenHeight);
  view_ = velaMatrix::Identity();
}

void velaRenderer::Detach() {
  if (!device_) return;
  if (vertices_) device_->UnlockVertices();
  vertices_ = nullptr;
  sceneOpen_ = false;
  device_->ReleaseIndexBuffer();
  device_->ReleaseVertexBuffer();
  device_ = nullptr;
}

void velaRenderer::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
  SetProjection(width, height);
}

bool velaRenderer::InitDeviceResources(bool textureFilter, bool textureClamp, platform::PixelFormat backBufferFormat) {
  targets_.Recreate(backBufferFormat);
  if (!device_->CreateVertexBuffer(kVertices)) {
    log_.PostError("Can't create D3D vertex buffer");
    return false;
  }
  if (!device_->CreateIndexBuffer(kQuadIndices)) {
    log_.PostError("Can't create D3D index buffer");
    return false;
  }
  uint16_t* indices = device_->LockIndices();
  if (!indices) {
    log_.PostError("Can't lock D3D index buffer");
    return false;
  }
  // Each quad's four vertices form two triangles, n, n+1, n+2 and n+2, n+3, n, so quad 1 gives 4,
  // 5, 6, 6, 7, 4. The largest index, 3999, fits in 16 bits.
  for (int quad = 0; quad < kMaxQuads; ++quad) {
    const uint16_t n = uint16_t(quad * 4);
    const uint16_t corners[6] = {n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3), n};
    std::memcpy(indices + quad * 6, corners, sizeof(corners));
  }
  device_->UnlockIndices();

  // After a reset the device shows the back buffer again.
  target_ = 0;
  device_->SetDepthTest(depthBuffer_);
  device_->SetBlendFactors(platform::BlendFactor::SrcAlpha, platform::BlendFactor::InvSrcAlpha);
  device_->SetColorOp(platform::ColorOp::Modulate);
  device_->SetSampler(0, textureFilter, textureClamp);
  device_->SetSampler(1, false, true);

  count_ = 0;
  kind_ = VELAPRIM_QUADS;
  // -1 matches no mode and both textures are unbound, so the first draw after a reset sets its own
  // state on the device.
  blend_ = -1;
  texture_ = secondTexture_ = 0;
  batchLimit_ = 0;
  device_->SetTexture(0, 0);
  device_->SetTexture(1, 0);
  textureMatrix_ = velaMatrix::Identity();
  device_->SetTextureMatrix(textureMatrix_);
  device_->SetTransform(platform::Transform::View, view_);
  SetProjection(screenWidth_, screenHeight_);
  return true;
}

void velaRenderer::ReleaseDeviceResources() {
  if (!device_) return;
  // The pointer is dropped and the scene closed, so draws return at once until the next
  // BeginScene.
  vertices_ = nullptr;
  sceneOpen_ = false;
  targets_.ReleaseDeviceObjects();
  device_->ReleaseIndexBuffer();
  device_->ReleaseVertexBuffer();
}

void velaRenderer::SurfaceSize(int* width, int* height) const {
  // kUnknownTarget and deleted targets find no record and fall back to the screen size.
  const velaRenderTargets::Target* target = target_ ? targets_.Find(target_) : nullptr;
  *width = target ? target->width : screenWidth_;
  *height = target ? target->height : screenHeight_;
}

bool velaRenderer::TargetHasDepth() const {
  if (target_ == 0) return depthBuffer_;
  const velaRenderTargets::Target* target = targets_.Find(target_);
  // A target whose depth surface was not made again after a reset reports no depth.
  return target && target->depth;
}

// Maps the surface so that a vertex at (i + 0.5, j + 0.5) lands on pixel (i, j), y downwards.
void velaRenderer::SetProjection(int width, int height) {
  // With row vectors the flip applies first, turning y into height - y; the ortho then maps
  // 0..height to -1..1. At height 600, y 0 becomes 600 and reaches the top, 1.
  projection_ = velaMatrix::Multiply(
      velaMatrix::Multiply(velaMatrix::Scaling(1.0f, -1.0f, 1.0f), velaMatrix::Translation(0.0f, float(height), 0.0f)),
      velaMatrix::OrthoOffCenter(0.0f, float(width), 0.0f, float(height), 0.0f, 1.0f));
  if (device_) device_->SetTransform(platform::Transform::Projection, projection_);
}

bool velaRenderer::BeginScene(velaTarget target) {
  if (!device_) return false;
  if (sceneOpen_) {
    log_.PostError("Gfx_BeginScene: Scene is already being rendered");
    return false;
  }
  // Textures removed on another thread are unbound here; draining the list lets Resolve release
  // their device textures.
  for (velaTexture texture : textures_.TakeDeletedElsewhere()) ForgetTexture(texture);
  // The target switches only on a change, so the view transform survives across scenes on the same
  // target; kUnknownTarget always differs and forces a fresh selection.
  if (target != target_) {
    const velaRenderTargets::Target* record = target ? targets_.Find(target) : nullptr;
    const platform::DeviceTexture texture = record ? textures_.Resolve(record->texture) : 0;
    // Target 0 selects the back buffer; any other target needs a live record whose texture
    // resolves.
    const bool selected = (target == 0 || texture) && device_->SetRenderTarget(texture, record ? record->depth : 0);
    if (!selected) {
      log_.PostError("Gfx_BeginScene: Can't set render target");
      return false;
    }
    target_ = target;
    device_->SetDepthTest(TargetHasDepth());
    int width = 0, height = 0;
    SurfaceSize(&width, &height);
    SetProjection(width, height);
    view_ = velaMatrix::Identity();
    device_->SetTransform(platform::Transform::View, view_);
  }
  device_->BeginScene();
  // A failed lock leaves the scene open with vertices_ null, so draws do nothing until
  // FinishScene.
  vertices_ = static_cast<velaQuadVertex*>(device_->LockVertices());
  sceneOpen_ = true;
  return true;
}

void velaRenderer::FinishScene() {
  if (!sceneOpen_) return;
  // Flush(true) draws what is queued and leaves the buffer unlocked for EndScene.
  Flush(true);
  sceneOpen_ = false;
  device_->EndScene();
  device_->WaitForFrame();
  if (target_ == 0) {
    // The screenshot is read before Present, and only for frames drawn into the back buffer.
    screenshot_.CaptureIfRequested(*device_);
    device_->Present();
  }
}

// Queued primitives go out first, so they land before the clear as they were drawn before it.
void velaRenderer::Clear(uint32_t color) {
  if (!device_) return;
  Flush();
  device_->Clear(color, TargetHasDepth());
}

void velaRenderer::Flush(bool endOfScene) {
  if (!vertices_) return;
  device_->UnlockVertices();
  if (count_) {
    switch (kind_) {
      case VELAPRIM_LINES: device_->DrawPrimitives(platform::Primitive::Lines, count_); break;
      case VELAPRIM_TRIPLES: device_->DrawPrimitives(platform::Primitive::Triangles, count_); break;
      default: device_->DrawQuads(count_); break;
    }
    count_ = 0;
  }
  // A batch handed out by OpenBatch ends with any flush, so a later CloseBatch clamps to 0 and
  // queues nothing.
  batchLimit_ = 0;
  vertices_ = endOfScene ? nullptr : static_cast<velaQuadVertex*>(device_->LockVertices());
}

void velaRenderer::SetBlendMode(int mode) {
  const velaBlendState state = velaBlendStateFor(mode);
  device_->SetBlendFactors(state.source, state.destination);
  device_->SetDepthWrite(state.depthWrite);
  device_->SetColorOp(state.colorOp);
  // Storing the mode lets draw calls skip the device when the next primitive uses the same one.
  blend_ = mode;
}

void velaRenderer::SetTexture(int stage, velaTexture texture) {
  (stage == 0 ? texture_ : secondTexture_) = texture;
  // Resolve may upload a pending texture here; the handle is kept even when it resolves to 0.
  device_->SetTexture(stage, textures_.Resolve(texture));
}

void velaRenderer::DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) {
  if (!vertices_) return;
  // Lines draw untextured with BLEND_DEFAULT, so a bound texture or any other blend mode flushes
  // and is reset.
  if (kind_ != VELAPRIM_LINES || count_ >= kMaxLines || texture_ || secondTexture_ || blend_ != BLEND_DEFAULT) {
    Flush();
    if (!vertices_) return;
    kind_ = VELAPRIM_LINES;
    if (blend_ != BLEND_DEFAULT) SetBlendMode(BLEND_DEFAULT);
    if (texture_) SetTexture(0, 0);
    if (secondTexture_) SetTexture(1, 0);
  }
  // The second-layer coordinates stay as the buffer holds them: lines have no second layer.
  velaQuadVertex* v = vertices_ + count_ * 2;
  // Line n takes vertices 2n and 2n+1: with count_ at 3 it writes vertices 6 and 7.
  v[0].x = x1;
  v[0].y = y1;
  v[1].x = x2;
  v[1].y = y2;
  for (int i = 0; i < 2; ++i) {
    v[i].z = z;
    v[i].col = color;
    v[i].tx = v[i].ty = 0.0f;
  }
  ++count_;
}

void velaRenderer::DrawTriangle(const velaTexturedTriangle& triangle) {
  if (!vertices_) return;
  // A bound second texture flushes too: triangles draw without one, and the primitives already
  // queued must keep it.
  if (kind_ != VELAPRIM_TRIPLES || count_ >= kMaxTriangles || triangle.tex != texture_ || triangle.blend != blend_ ||
      secondTexture_) {
    Flush();
    if (!vertices_) return;
    kind_ = VELAPRIM_TRIPLES;
    if (blend_ != triangle.blend) SetBlendMode(triangle.blend);
    if (texture_ != triangle.tex) SetTexture(0, triangle.tex);
    if (secondTexture_) SetTexture(1, 0);
  }
  // Triangle n takes vertices 3n to 3n+2, so with count_ at 5 it writes vertices 15 to 17.
  std::memcpy(vertices_ + count_ * 3, triangle.v, sizeof(triangle.v));
  ++count_;
}

void velaRenderer::DrawQuad(const velaTexturedQuad& quad) {
  if (!vertices_) return;
  if (kind_ != VELAPRIM_QUADS || count_ >= kMaxQuads || quad.tex != texture_ || quad.tex2 != secondTexture_ ||
      quad.blend != blend_) {
    Flush();
    if (!vertices_) return;
    kind_ = VELAPRIM_QUADS;
    if (blend_ != quad.blend) SetBlendMode(quad.blend);
    if (texture_ != quad.tex) SetTexture(0, quad.tex);
    if (secondTexture_ != quad.tex2) SetTexture(1, quad.tex2);
  }
  // Setting the layer matrix may flush, which locks the buffer again and resets count_, so the
  // copy below starts the new batch.
  if (quad.tex2) {
    SetSecondLayerTransform(quad);
    if (!vertices_) return;
  }
  std::memcpy(vertices_ + count_ * 4, quad.v, sizeof(quad.v));
  ++count_;
}

// The second layer's texture matrix maps its coordinates so that its texels keep their size
// against the first layer's. It applies to the whole batch when drawn, so a quad that needs a
// different one flushes the quads queued before it.
void velaRenderer::SetSecondLayerTransform(const velaTexturedQuad& quad) {
  const float w1 = float(textures_.Width(quad.tex, false));
  const float h1 = float(textures_.Height(quad.tex, false));
  const float w2 = float(textures_.Width(quad.tex2, false));
  const float h2 = float(textures_.Height(quad.tex2, false));
  // a and c are the first layer's u span along the top edge and v span down the right edge; b and
  // d are the second layer's. A 256-texel first texture with a = 1 over a 64-texel second with b =
  // 1 gives a u scale of 4.
  const float a = quad.v[1].tx - quad.v[0].tx;
  const float b = quad.v[1].tx2 - quad.v[0].tx2;
  const float c = quad.v[2].ty - quad.v[1].ty;
  const float d = quad.v[2].ty2 - quad.v[1].ty2;
  Matrix4 matrix = velaMatrix::Scaling(LayerScale(w1 * a, w2 * b, quad.scale2u),
                                       LayerScale(h1 * c, h2 * d, quad.scale2v), 1.0f);
  if (quad.offset2u != 0.0f || quad.offset2v != 0.0f) {
    matrix[8] = -quad.offset2u;
    matrix[9] = -quad.offset2v;
  }
  if (matrix == textureMatrix_) return;
  if (count_) Flush();
  textureMatrix_ = matrix;
  device_->SetTextureMatrix(matrix);
}

velaQuadVertex* velaRenderer::OpenBatch(int kind, velaTexture texture, velaTexture secondTexture, int blend,
                                        int* maxPrimitives) {
  if (maxPrimitives) *maxPrimitives = 0;
  if (!vertices_ || (kind != VELAPRIM_LINES && kind != VELAPRIM_TRIPLES && kind != VELAPRIM_QUADS)) return nullptr;
  Flush();
  if (!vertices_) return nullptr;
  kind_ = kind;
  if (blend_ != blend) SetBlendMode(blend);
  if (texture_ != texture) SetTexture(0, texture);
  if (secondTexture_ != secondTexture) SetTexture(1, secondTexture);
  // The caller writes vertices straight into the buffer from its start: 1000 quads, 1333 triangles
  // or 2000 lines.
  batchLimit_ = kVertices / kind;
  if (maxPrimitives) *maxPrimitives = batchLimit_;
  return vertices_;
}

void velaRenderer::CloseBatch(int primitives) {
  if (!vertices_) return;
  // Out-of-range counts are clamped: 1500 quads become 1000, and a negative count becomes 0. The
  // next flush draws them.
  count_ = std::clamp(primitives, 0, batchLimit_);
}

void velaRenderer::SetClipRect(int x, int y, int width, int height) {
  if (!device_) return;
  int surfaceWidth = 0, surfaceHeight = 0;
  SurfaceSize(&surfaceWidth, &surfaceHeight);
  platform::Viewport viewport;
  if (width == 0) {
    viewport.width = surfaceWidth;
    viewport.height = surfaceHeight;
  } else {
    // Edges in 64 bits: a rectangle anywhere in the int range is cut to the surface without overflow.
    int64_t left = x, top = y, visibleWidth = width, visibleHeight = height;
    // Edges off the surface shrink the rectangle: x -10 with width 100 gives left 0 and width 90.
    if (left < 0) {
      visibleWidth += left;
      left = 0;
    }
    if (top < 0) {
      visibleHeight += top;
      top = 0;
    }
    viewport.x = int(left);
    viewport.y = int(top);
    // Clamped to the surface and never negative, so a rectangle wholly outside it gives width 0.
    viewport.width = int(std::max<int64_t>(0, std::min<int64_t>(visibleWidth, surfaceWidth - left)));
    viewport.height = int(std::max<int64_t>(0, std::min<int64_t>(visibleHeight, surfaceHeight - top)));
  }
  Flush();
  device_->SetViewport(viewport);
  // An empty viewport draws nothing whatever the projection; keep it finite.
  if (viewport.width == 0 || viewport.height == 0) return;
  const float left = float(viewport.x);
  const float top = float(viewport.y);
  // The ortho spans exactly the viewport in flipped y, so drawing coordinates stay surface pixels
  // and the viewport's top-left pixel lands at its corner.
  projection_ = velaMatrix::Multiply(
      velaMatrix::Scaling(1.0f, -1.0f, 1.0f),
      velaMatrix::OrthoOffCenter(left, left + float(viewport.width), -(top + float(viewport.height)), -top, 0.0f, 1.0f));
  device_->SetTransform(platform::Transform::Projection, projection_);
}

void velaRenderer::SetViewTransform(float x, float y, float dx, float dy, float rotation, float hscale, float vscale) {
  if (!device_) return;
  // vscale 0 resets the view to identity, whatever the other arguments are.
  if (vscale == 0.0f) {
    view_ = velaMatrix::Identity();
  } else {
    // Row vectors apply left to right: move the pivot (x, y) to the origin, scale, rotate by
    // -rotation, then move to (x + dx, y + dy).
    view_ = velaMatrix::Multiply(
        velaMatrix::Multiply(velaMatrix::Translation(-x, -y, 0.0f), velaMatrix::Scaling(hscale, vscale, 1.0f)),
        velaMatrix::Multiply(velaMatrix::RotationZ(-rotation), velaMatrix::Translation(x + dx, y + dy, 0.0f)));
  }
  Flush();
  device_->SetTransform(platform::Transform::View, view_);
}

void velaRenderer::SetTextureStates(bool filter, bool clamp) {
  if (!device_) return;
  Flush();
  device_->SetSampler(0, filter, clamp);
}

void velaRenderer::ForgetTexture(velaTexture texture) {
  // Flushes only when the texture is bound, since only then can queued primitives use it.
  if (!device_ || !texture || (texture != texture_ && texture != secondTexture_)) return;
  Flush();
  if (texture == texture_) SetTexture(0, 0);
  if (texture == secondTexture_) SetTexture(1, 0);
}

void velaRenderer::ForgetTarget(velaTarget target) {
  // The record must be looked up before the target goes; a handle the list does not hold is
  // ignored.
  const velaRenderTargets::Target* record = targets_.Find(target);
  if (!device_ || !record) return;
  ForgetTexture(record->texture);
  if (target == target_) {
    Flush();
    // kUnknownTarget makes the next BeginScene select a target, even one with the same handle.
    target_ = kUnknownTarget;
  }
}
