// A graphics device that draws nothing and records everything: every call as a line of text, every
// draw with the state it was made in, textures and the back buffer as plain pixel arrays (a clear
// fills them; draws do not rasterise). Tests script its adapter, modes, failures and device state.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/GraphicsDevice.h"

namespace platform {

class RecordingGraphicsDevice final : public GraphicsDevice {
 public:
  struct Draw {
    std::string kind;  // "lines", "triangles" or "quads"
    int count = 0;
    DeviceTexture texture[2] = {0, 0};
    BlendFactor source = BlendFactor::SrcAlpha;
    BlendFactor destination = BlendFactor::InvSrcAlpha;
    ColorOp colorOp = ColorOp::Modulate;
    bool depthWrite = false;
    Matrix4 textureMatrix{};
    Matrix4 view{};
    Matrix4 projection{};
    Viewport viewport;
    DeviceTexture target = 0;
    std::vector<uint8_t> vertices;  // the vertex bytes the draw read
  };

  struct Texture {
    TextureDesc desc;
    std::vector<uint32_t> pixels;  // level 0 of uncompressed textures
    std::vector<size_t> compressedLevels;  // bytes written to each compressed level
    int mipmapGenerations = 0;
  };

  RecordingGraphicsDevice();

  bool Open(void* window) override;
  void Close() override;
  AdapterIdentifier Identifier() override { return identifier; }
  DeviceCaps Caps() override { return caps; }
  bool DesktopMode(DisplayMode* mode) override;
  std::vector<DisplayMode> FullScreenModes(int width, int height) override;

  bool CreateDevice(const PresentParams& params) override;
  DeviceState CooperativeLevel() override { return state; }
  bool Reset(const PresentParams& params) override;

  bool CreateVertexBuffer(int vertices) override;
  void ReleaseVertexBuffer() override;
  void* LockVertices() override;
  void UnlockVertices() override;
  bool CreateIndexBuffer(int indices) override;
  void ReleaseIndexBuffer() override;
  uint16_t* LockIndices() override;
  void UnlockIndices() override;

  void SetBlendFactors(BlendFactor source, BlendFactor destination) override;
  void SetDepthTest(bool on) override;
  void SetDepthWrite(bool on) override;
  void SetColorOp(ColorOp op) override;
  void SetSampler(int stage, bool linear, bool clamp) override;
  void SetTexture(int stage, DeviceTexture texture) override;
  void SetTextureMatrix(const Matrix4& matrix) override;
  void SetTransform(Transform which, const Matrix4& matrix) override;
  void SetViewport(const Viewport& viewport) override;

  bool SetRenderTarget(DeviceTexture colour, DepthSurface depth) override;
  void BeginScene() override;
  void EndScene() override;
  void Clear(uint32_t argb, bool depth) override;
  void DrawPrimitives(Primitive kind, int count) override;
  void DrawQuads(int count) override;
  void WaitForFrame() override;
  void Present() override;
  bool ReadBackBuffer(std::vector<uint32_t>* pixels, int* width, int* height) override;

  DeviceTexture CreateTexture(const TextureDesc& desc) override;
  void ReleaseTexture(DeviceTexture texture) override;
  void WriteTexture(DeviceTexture texture, int level, int x, int y, int width, int height, const uint32_t* pixels,
                    int rowPixels) override;
  bool WriteCompressed(DeviceTexture texture, int level, const void* data, size_t size) override;
  void GenerateMipmaps(DeviceTexture texture) override;
  bool ReadTexture(DeviceTexture texture, std::vector<uint32_t>* pixels) override;
  DepthSurface CreateDepthSurface(int width, int height) override;
  void ReleaseDepthSurface(DepthSurface surface) override;

  // Test side: the recorded calls that start with the prefix, and a forgetful restart.
  std::vector<std::string> Calls(const std::string& prefix = "") const;
  void ClearRecord();

  // Scripted facts and failures.
  AdapterIdentifier identifier;
  DeviceCaps caps;
  bool desktopReadable = true;
  DisplayMode desktop{1920, 1080, PixelFormat::X8R8G8B8};
  // The adapter's modes; unless switched off, every size also comes in R5G6B5 and X8R8G8B8.
  std::vector<DisplayMode> modes;
  bool everySize = true;
  DeviceState state = DeviceState::Ready;
  bool failOpen = false;
  bool failCreateDevice = false;
  bool failReset = false;
  bool failVertexBuffer = false;
  bool failIndexBuffer = false;
  bool failLockIndices = false;
  bool failTextures = false;
  bool failRenderTargetTextures = false;
  bool failDepthSurfaces = false;
  bool failSetRenderTarget = false;

  // What the device holds now.
  std::vector<std::string> calls;
  std::vector<Draw> draws;
  bool open = false;
  bool deviceCreated = false;
  PresentParams params;
  std::vector<uint32_t> backBuffer;
  std::map<DeviceTexture, Texture> textures;
  std::map<DepthSurface, std::pair<int, int>> depthSurfaces;
  std::vector<uint16_t> indices;
  bool vertexBuffer = false;
  bool verticesLocked = false;
  bool sceneOpen = false;
  int presents = 0;
  DeviceTexture target = 0;
  DepthSurface targetDepth = 0;
  Draw current;  // the state the next draw is made in

 private:
  void Record(const std::string& line) { calls.push_back(line); }
  void RecordDraw(const char* kind, int count, int vertices);

  std::vector<uint8_t> vertexMemory_;
  uint32_t nextId_ = 1;
};

}  // namespace platform
