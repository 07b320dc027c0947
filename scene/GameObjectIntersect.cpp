// The pixel-exact overlap test of two game objects' frames.
#include <cstdint>

#include "engine/Drawing/SAffineMatrix.h"
#include "engine/Interface/velaEngineRef.h"
#include "scene/CGameObjectBase.h"
#include "scene/TruncInt32.h"

namespace Tamberin {

namespace {

// An object's current frame: where it sits in its texture and where its hot spot is.
struct SFrame {
  velaTexture texture = 0;
  int32_t left = 0, top = 0, width = 0, height = 0;
  float hotX = 0.0f, hotY = 0.0f;
};

bool FrameOf(const CGameObjectBase& object, SFrame* frame) {
  const CAnimation* animation = object.GetAnimation();
  if (!animation) return false;
  // A zero scale cannot be mapped back into the frame.
  if (object.GetScrScaleX() == 0.0f || object.GetScrScaleY() == 0.0f) return false;
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  animation->GetTextureRect(&x, &y, &w, &h);
  frame->texture = animation->GetTexture();
  frame->left = OrrinFramework::TruncInt32(x);
  frame->top = OrrinFramework::TruncInt32(y);
  frame->width = OrrinFramework::TruncInt32(w);
  frame->height = OrrinFramework::TruncInt32(h);
  animation->GetHotSpot(&frame->hotX, &frame->hotY);
  return frame->width > 0 && frame->height > 0;
}

// From the pixels of one object's frame to those of the other's, through the screen.
SAffineMatrix FrameToFrame(const CGameObjectBase& from, const SFrame& fromFrame, const CGameObjectBase& to,
                           const SFrame& toFrame) {
  SAffineMatrix m;
  TranslateAffine(m, -fromFrame.hotX, -fromFrame.hotY);
  ScaleAffine(m, from.GetScrScaleX(), from.GetScrScaleY());
  RotateAffine(m, from.GetScrAngle());
  TranslateAffine(m, from.GetScrX(), from.GetScrY());
  TranslateAffine(m, -to.GetScrX(), -to.GetScrY());
  RotateAffine(m, -to.GetScrAngle());
  ScaleAffine(m, 1.0f / to.GetScrScaleX(), 1.0f / to.GetScrScaleY());
  TranslateAffine(m, toFrame.hotX, toFrame.hotY);
  return m;
}

void Map(const SAffineMatrix& m, float x, float y, float* mappedX, float* mappedY) {
  *mappedX = x * m.a + y * m.c + m.tx;
  *mappedY = x * m.b + y * m.d + m.ty;
}

// All four corner pixels of one frame lie beyond one edge of the other.
bool Separated(const SAffineMatrix& m, const SFrame& from, const SFrame& to) {
  const float lastX = float(from.width - 1), lastY = float(from.height - 1);
  const float corners[4][2] = {{0.0f, 0.0f}, {lastX, 0.0f}, {0.0f, lastY}, {lastX, lastY}};
  bool left = true, right = true, above = true, below = true;
  for (const auto& corner : corners) {
    float x = 0.0f, y = 0.0f;
    Map(m, corner[0], corner[1], &x, &y);
    left = left && x < 0.0f;
    right = right && x >= float(to.width);
    above = above && y < 0.0f;
    below = below && y >= float(to.height);
  }
  return left || right || above || below;
}

// Opaque pixels of the scanned frame that land on opaque pixels of the target's.
bool PixelsMeet(const SAffineMatrix& m, const SFrame& scanned, const uint32_t* scannedPixels, int scannedPitch,
                const SFrame& target, const uint32_t* targetPixels, int targetPitch, int threshold) {
  for (int32_t y = 0; y < scanned.height; ++y)
    for (int32_t x = 0; x < scanned.width; ++x) {
      if (int(scannedPixels[size_t(y) * size_t(scannedPitch) + size_t(x)] >> 24) <= threshold) continue;
      float px = 0.0f, py = 0.0f;
      Map(m, float(x), float(y), &px, &py);
      if (!(px >= 0.0f && px < float(target.width) && py >= 0.0f && py < float(target.height))) continue;
      const uint32_t pixel = targetPixels[size_t(py) * size_t(targetPitch) + size_t(px)];
      if (int(pixel >> 24) > threshold) return true;
    }
  return false;
}

}  // namespace

bool IsIntersect(const CGameObjectBase* a, const CGameObjectBase* b, int threshold) {
  SFrame frameA, frameB;
  if (!a || !b || !FrameOf(*a, &frameA) || !FrameOf(*b, &frameB)) return false;
  const SAffineMatrix aToB = FrameToFrame(*a, frameA, *b, frameB);
  const SAffineMatrix bToA = FrameToFrame(*b, frameB, *a, frameA);
  if (Separated(aToB, frameA, frameB) || Separated(bToA, frameB, frameA)) return false;

  const bool scanA = int64_t(frameA.width) * frameA.height <= int64_t(frameB.width) * frameB.height;
  const SFrame& scanned = scanA ? frameA : frameB;
  const SFrame& target = scanA ? frameB : frameA;
  velaEngineRef vela;
  // Both locks are read-only, so two frames of one texture can be held at once.
  const uint32_t* scannedPixels =
      vela->Texture_LockPixels(scanned.texture, true, scanned.left, scanned.top, scanned.width, scanned.height);
  if (!scannedPixels) return false;
  const uint32_t* targetPixels =
      vela->Texture_LockPixels(target.texture, true, target.left, target.top, target.width, target.height);
  if (!targetPixels) {
    vela->Texture_UnlockPixels(scanned.texture);
    return false;
  }
  const bool meet = PixelsMeet(scanA ? aToB : bToA, scanned, scannedPixels, vela->Texture_Width(scanned.texture, false),
                               target, targetPixels, vela->Texture_Width(target.texture, false), threshold);
  vela->Texture_UnlockPixels(target.texture);
  vela->Texture_UnlockPixels(scanned.texture);
  return meet;
}

}  // namespace Tamberin
