// A graphics device in front of another that passes every call on and, for one frame when asked,
// keeps what a FrameRecord holds: each clear and draw with the state it was made in and the vertex
// bytes it read, the pixels of every texture the frame uses (read back from the device when the
// frame first uses it, as a source or as a render target, and again after the frame writes pixels
// into it; what the frame draws into a target is the frame's own work), and the back buffer the
// frame ended with. Between frames it only follows the state, so a draw's record is whole whenever recording
// starts. Compressed textures and loaded mip levels cannot be read back: a frame that uses one
// fails to record, with the reason.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/FrameRecord.h"
#include "platform/GraphicsDevice.h"

namespace platform {

class FrameRecordingDevice final : public GraphicsDevice {
 public:
  explicit FrameRecordingDevice(std::shared_ptr<GraphicsDevice> device) : device_(std::move(device)) {}

  // Records from now until the next present of the back buffer.
  void StartRecording();
  // Whether a recording has ended, and whether it worked; the record is handed over once.
  bool RecordingDone() const { return done_; }
  bool TakeRecord(FrameRecord* record, std::string* error);

  bool Open(void* window) override { return device_->Open(window); }
  void Close() override;
  AdapterIdentifier Identifier() override { return device_->Identifier(); }
  DeviceCaps Caps() override { return device_->Caps(); }
  bool DesktopMode(DisplayMode* mode) override { return device_->DesktopMode(mode); }
  std::vector<DisplayMode> FullScreenModes(int width, int height) override {
    return device_->FullScreenModes(width, height);
  }

  bool CreateDevice(const PresentParams& params) override;
  DeviceState CooperativeLevel() override { return device_->CooperativeLevel(); }
  bool Reset(const PresentParams& params) override;

  bool CreateVertexBuffer(int vertices) override;
  void ReleaseVertexBuffer() override;
  void* LockVertices() override;
  void UnlockVertices() override { device_->UnlockVertices(); }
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
  void BeginScene() override { device_->BeginScene(); }
  void EndScene() override { device_->EndScene(); }
  void Clear(uint32_t argb, bool depth) override;
  void DrawPrimitives(Primitive kind, int count) override;
  void DrawQuads(int count) override;
  void WaitForFrame() override { device_->WaitForFrame(); }
  void Present() override;
  bool ReadBackBuffer(std::vector<uint32_t>* pixels, int* width, int* height) override {
    return device_->ReadBackBuffer(pixels, width, height);
  }

  DeviceTexture CreateTexture(const TextureDesc& desc) override;
  DeviceTexture CreateTextureFrom(const TextureDesc& desc, const uint32_t* pixels) override;
  void ReleaseTexture(DeviceTexture texture) override;
  void WriteTexture(DeviceTexture texture, int level, int x, int y, int width, int height, const uint32_t* pixels,
                    int rowPixels) override;
  bool WriteCompressed(DeviceTexture texture, int level, const void* data, size_t size) override;
  void GenerateMipmaps(DeviceTexture texture) override;
  bool ReadTexture(DeviceTexture texture, std::vector<uint32_t>* pixels) override {
    return device_->ReadTexture(texture, pixels);
  }
  DepthSurface CreateDepthSurface(int width, int height) override {
    return device_->CreateDepthSurface(width, height);
  }
  void ReleaseDepthSurface(DepthSurface surface) override { device_->ReleaseDepthSurface(surface); }

 private:
  struct TextureState {
    TextureDesc desc;
    bool generatedLevels = false;
    uint32_t recorded = 0;  // its number in the record being made; 0 until the frame uses it
  };

  // The texture's number in the record, its pixels read back on first use; 0 for none or failure.
  uint32_t Recorded(DeviceTexture texture);
  // The texture changed: a later use in the frame records its pixels again.
  void Changed(DeviceTexture texture);
  void RecordDraw(FrameRecord::Kind kind, int count);
  void Fail(const std::string& why);
  void ResetSurface(int width, int height);

  std::shared_ptr<GraphicsDevice> device_;
  PresentParams params_;
  std::map<DeviceTexture, TextureState> textures_;
  const uint8_t* vertices_ = nullptr;
  uint16_t* lockedIndices_ = nullptr;
  int indexCapacity_ = 0;
  std::vector<uint16_t> indices_;
  FrameRecord::Draw state_;  // the state the next draw is made in; its textures are unused
  DeviceTexture stage_[2] = {0, 0};
  DeviceTexture targetTexture_ = 0;

  bool recording_ = false;
  bool done_ = false;
  FrameRecord record_;
  std::string error_;
};

}  // namespace platform
