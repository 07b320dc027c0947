// The graphics device the engine draws through: a factory that names the adapter, its caps and its
// display modes, and a device with one dynamic vertex buffer, one static index buffer for quads,
// two texture stages (the second modulates the first through its own texture matrix), blend
// factors, depth, a viewport, view and projection transforms, render targets with an optional
// 16-bit depth surface, and a back buffer of the logical screen size presented to the window.
//
// Conventions shared by every implementation:
// - Matrices are row-major and multiply row vectors (v' = v x M). After the projection, x and y run
//   -1..1 with y up and z runs 0 (near) to 1 (far).
// - A vertex at (i + 0.5, j + 0.5) in surface pixels lands on the centre of pixel (i, j).
// - Surfaces keep row 0 at the top, for textures, render targets and the back buffer alike.
// - Pixels handed in or out are 32-bit values 0xAARRGGBB (bytes B, G, R, A in memory), rows top-down.
// - A stage without a texture passes the colour through. Pixels whose alpha is 0 are never written.
#pragma once

#include "platform/Matrix4.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PixelFormat.h"

namespace platform {

struct AdapterIdentifier {
  std::string driver;
  std::string description;
  int version[4] = {0, 0, 0, 0};
};

struct DeviceCaps {
  int maxSimultaneousTextures = 0;
  int maxTextureSize = 0;
  // Texture sizes must be powers of two; callers round up and use the top-left part.
  bool powerOfTwoTextures = false;
};

struct DisplayMode {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Unknown;
};

struct PresentParams {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Unknown;
  bool windowed = true;
  bool vsync = false;
  bool depthBuffer = false;  // a 16-bit depth surface beside the back buffer
};

enum class DeviceState { Ready, Lost, Resettable };

enum class BlendFactor {
  Zero, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha, DestAlpha, InvDestAlpha, DestColor, InvDestColor,
};

// Stage 0 combines texture and vertex colour by multiplying or adding; alpha always multiplies.
enum class ColorOp { Modulate, Add };

enum class Primitive { Lines, Triangles };

enum class Transform { View, Projection };

struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};

// Device objects are ids; 0 is none.
using DeviceTexture = uint32_t;
using DepthSurface = uint32_t;

struct TextureDesc {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::A8R8G8B8;
  int levels = 1;  // 0: the full chain down to 1 x 1
  bool renderTarget = false;
};

// Vertices are 32 bytes: x, y, z (float), colour (uint32 ARGB), u, v, u2, v2 (float).
constexpr int kVertexBytes = 32;

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  // The factory on the engine window; Close releases the device and everything it made.
  virtual bool Open(void* window) = 0;
  virtual void Close() = 0;
  virtual AdapterIdentifier Identifier() = 0;
  virtual DeviceCaps Caps() = 0;
  // False when the desktop mode cannot be read.
  virtual bool DesktopMode(DisplayMode* mode) = 0;
  // The full-screen modes that a back buffer of this size can be shown in.
  virtual std::vector<DisplayMode> FullScreenModes(int width, int height) = 0;

  virtual bool CreateDevice(const PresentParams& params) = 0;
  virtual DeviceState CooperativeLevel() = 0;
  // Rebuilds the back buffer for new parameters. Textures survive; vertex and index buffers,
  // render-target textures and depth surfaces must be released before and made again after.
  virtual bool Reset(const PresentParams& params) = 0;

  // The dynamic vertex buffer; a lock hands out the whole buffer, kept as written between locks.
  virtual bool CreateVertexBuffer(int vertices) = 0;
  virtual void ReleaseVertexBuffer() = 0;
  virtual void* LockVertices() = 0;
  virtual void UnlockVertices() = 0;
  // The static index buffer of 16-bit indices.
  virtual bool CreateIndexBuffer(int indices) = 0;
  virtual void ReleaseIndexBuffer() = 0;
  virtual uint16_t* LockIndices() = 0;
  virtual void UnlockIndices() = 0;

  virtual void SetBlendFactors(BlendFactor source, BlendFactor destination) = 0;
  virtual void SetDepthTest(bool on) = 0;
  virtual void SetDepthWrite(bool on) = 0;
  virtual void SetColorOp(ColorOp op) = 0;
  // Sampling of a stage: bilinear or nearest (mip levels always nearest), clamped or wrapped.
  virtual void SetSampler(int stage, bool linear, bool clamp) = 0;
  virtual void SetTexture(int stage, DeviceTexture texture) = 0;
  // Applied to the second-layer coordinates as (u2, v2, 1) x rows 1-3, columns 1-2.
  virtual void SetTextureMatrix(const Matrix4& matrix) = 0;
  virtual void SetTransform(Transform which, const Matrix4& matrix) = 0;
  // Drawing is clipped to the viewport; selecting a render target resets it to the whole surface.
  virtual void SetViewport(const Viewport& viewport) = 0;

  // Colour texture 0 selects the back buffer (with its own depth surface, if any).
  virtual bool SetRenderTarget(DeviceTexture colour, DepthSurface depth) = 0;
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  // Clears the whole current surface (and its depth surface to 1.0 when asked).
  virtual void Clear(uint32_t argb, bool depth) = 0;
  // Draws count primitives from the start of the vertex buffer.
  virtual void DrawPrimitives(Primitive kind, int count) = 0;
  // Draws count quads through the index buffer: 4 x count vertices, 2 x count triangles.
  virtual void DrawQuads(int count) = 0;
  // Returns once everything drawn so far is on the surface.
  virtual void WaitForFrame() = 0;
  virtual void Present() = 0;
  virtual bool ReadBackBuffer(std::vector<uint32_t>* pixels, int* width, int* height) = 0;

  // Textures keep their contents across a reset. Compressed textures get their levels through
  // WriteCompressed, the others through WriteTexture.
  virtual DeviceTexture CreateTexture(const TextureDesc& desc) = 0;
  // An uncompressed texture whose level 0 starts as the pixels (rows of desc.width) instead of
  // transparent black: a device can then fill it in one upload rather than two.
  virtual DeviceTexture CreateTextureFrom(const TextureDesc& desc, const uint32_t* pixels) {
    const DeviceTexture texture = CreateTexture(desc);
    if (texture) WriteTexture(texture, 0, 0, 0, desc.width, desc.height, pixels, desc.width);
    return texture;
  }
  virtual void ReleaseTexture(DeviceTexture texture) = 0;
  // Writes a rectangle of one level; rowPixels is the distance between rows of the source.
  virtual void WriteTexture(DeviceTexture texture, int level, int x, int y, int width, int height,
                            const uint32_t* pixels, int rowPixels) = 0;
  virtual bool WriteCompressed(DeviceTexture texture, int level, const void* data, size_t size) = 0;
  virtual void GenerateMipmaps(DeviceTexture texture) = 0;
  // The whole of level 0 of an uncompressed texture.
  virtual bool ReadTexture(DeviceTexture texture, std::vector<uint32_t>* pixels) = 0;
  virtual DepthSurface CreateDepthSurface(int width, int height) = 0;
  virtual void ReleaseDepthSurface(DepthSurface surface) = 0;
};

}  // namespace platform
