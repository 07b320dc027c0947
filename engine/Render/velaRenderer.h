// engine/Render/: the renderer, blend modes, matrices, render targets, the texture table and
// screenshots. Depends on platform/ (the graphics device), Images/ and the interface's types.
//
// The renderer: the device resources (one dynamic vertex buffer of 4000 vertices used as the batch,
// an index buffer for 1000 quads, the render and sampler states), batching with its flush rules,
// blend modes, the projection, clip rectangle and view transform, and scene begin and end.
// Lines, triangles and quads of the same kind, textures and blend mode go out in one draw call;
// anything that would change the drawing state flushes the batch first.
#pragma once

#include "engine/Interface/velaLog.h"
#include "engine/Render/velaRenderTargets.h"
#include "engine/Render/velaScreenshot.h"
#include "engine/Render/velaTextureTable.h"
#include "engine/Interface/velaTypes.h"
#include "platform/GraphicsDevice.h"

class velaRenderer {
 public:
  static constexpr int kVertices = 4000;
  static constexpr int kQuadIndices = 6000;

  velaRenderer(velaLog& log, velaTextureTable& textures, velaRenderTargets& targets, velaScreenshot& screenshot)
      : log_(log), textures_(textures), targets_(targets), screenshot_(screenshot) {}

  // Start-up on a new device: projection for the screen, view identity, back buffer current.
  void Attach(platform::GraphicsDevice* device, int screenWidth, int screenHeight, bool depthBuffer);
  // Graphics end: the batch is dropped and the buffers released.
  void Detach();
  // The back buffer took a new size (a child window was resized).
  void SetScreenSize(int width, int height);

  // Made at start and after every reset; render targets are made again here too.
  bool InitDeviceResources(bool textureFilter, bool textureClamp, platform::PixelFormat backBufferFormat);
  // Released before a reset.
  void ReleaseDeviceResources();

  bool SceneOpen() const { return sceneOpen_; }
  bool BeginScene(velaTarget target);
  void FinishScene();
  void Clear(uint32_t color);

  void DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z);
  void DrawTriangle(const velaTexturedTriangle& triangle);
  void DrawQuad(const velaTexturedQuad& quad);
  velaQuadVertex* OpenBatch(int kind, velaTexture texture, velaTexture secondTexture, int blend, int* maxPrimitives);
  void CloseBatch(int primitives);

  void SetClipRect(int x, int y, int width, int height);
  void SetViewTransform(float x, float y, float dx, float dy, float rotation, float hscale, float vscale);
  void SetTextureStates(bool filter, bool clamp);

  // A texture or target is about to go: nothing queued may still draw with it.
  void ForgetTexture(velaTexture texture);
  void ForgetTarget(velaTarget target);

 private:
  void Flush(bool endOfScene = false);
  void SetBlendMode(int mode);
  void SetTexture(int stage, velaTexture texture);
  void SetProjection(int width, int height);
  void SetSecondLayerTransform(const velaTexturedQuad& quad);
  void SurfaceSize(int* width, int* height) const;
  bool TargetHasDepth() const;

  velaLog& log_;
  velaTextureTable& textures_;
  velaRenderTargets& targets_;
  velaScreenshot& screenshot_;
  platform::GraphicsDevice* device_ = nullptr;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  bool depthBuffer_ = false;

  bool sceneOpen_ = false;
  velaQuadVertex* vertices_ = nullptr;  // the locked vertex buffer while a scene is open
  int count_ = 0;
  int kind_ = VELAPRIM_QUADS;
  int blend_ = -1;
  velaTexture texture_ = 0;
  velaTexture secondTexture_ = 0;
  int batchLimit_ = 0;  // what the last Gfx_OpenBatch handed out

  // The current target; kUnknownTarget makes the next scene select its target afresh.
  static constexpr velaTarget kUnknownTarget = ~velaTarget(0);
  velaTarget target_ = 0;
  platform::Matrix4 view_{};
  platform::Matrix4 projection_{};
  platform::Matrix4 textureMatrix_{};
};
