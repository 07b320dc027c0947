// The graphics device over OpenGL 3.3 core (libepoxy) on the SDL window. The back buffer is the
// window's own framebuffer while that has the logical size and format (nothing to copy at
// present); otherwise it is a framebuffer object of the logical size that Present scales into the
// window with bars on the spare sides. The choice is made again at the start of every scene on the
// back buffer, so a resized window switches between the two. Render targets are drawn with rows
// flipped so that row 0 is their top and their textures sample like loaded ones; the back buffer
// keeps the window's rows, bottom-up, in both forms. Main thread only.
#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <map>
#include <utility>

#include "platform/GlProgramCache.h"
#include "platform/GlTextureStore.h"
#include "platform/GraphicsDevice.h"
#include "platform/X11SizeWatch.h"

namespace platform {

class GlGraphicsDevice final : public GraphicsDevice {
 public:
  explicit GlGraphicsDevice(bool powerOfTwoTextures = false) : powerOfTwo_(powerOfTwoTextures) {}
  ~GlGraphicsDevice() override;
  GlGraphicsDevice(const GlGraphicsDevice&) = delete;
  GlGraphicsDevice& operator=(const GlGraphicsDevice&) = delete;

  bool Open(void* window) override;
  void Close() override;
  AdapterIdentifier Identifier() override;
  DeviceCaps Caps() override;
  bool DesktopMode(DisplayMode* mode) override;
  std::vector<DisplayMode> FullScreenModes(int width, int height) override;

  bool CreateDevice(const PresentParams& params) override;
  DeviceState CooperativeLevel() override { return DeviceState::Ready; }
  bool Reset(const PresentParams& params) override;

  bool CreateVertexBuffer(int vertices) override;
  void ReleaseVertexBuffer() override;
  void* LockVertices() override;
  void UnlockVertices() override {}
  bool CreateIndexBuffer(int indices) override;
  void ReleaseIndexBuffer() override;
  uint16_t* LockIndices() override;
  void UnlockIndices() override;

  void SetBlendFactors(BlendFactor source, BlendFactor destination) override;
  void SetDepthTest(bool on) override;
  void SetDepthWrite(bool on) override;
  void SetColorOp(ColorOp op) override { colorOp_ = op; }
  void SetSampler(int stage, bool linear, bool clamp) override;
  void SetTexture(int stage, DeviceTexture texture) override;
  void SetTextureMatrix(const Matrix4& matrix) override;
  void SetTransform(Transform which, const Matrix4& matrix) override;
  void SetViewport(const Viewport& viewport) override;

  bool SetRenderTarget(DeviceTexture colour, DepthSurface depth) override;
  void BeginScene() override;
  void EndScene() override {}
  void Clear(uint32_t argb, bool depth) override;
  void DrawPrimitives(Primitive kind, int count) override;
  void DrawQuads(int count) override;
  void WaitForFrame() override { glFinish(); }
  void Present() override;
  bool ReadBackBuffer(std::vector<uint32_t>* pixels, int* width, int* height) override;

  DeviceTexture CreateTexture(const TextureDesc& desc) override;
  DeviceTexture CreateTextureFrom(const TextureDesc& desc, const uint32_t* pixels) override;
  void ReleaseTexture(DeviceTexture texture) override;
  void WriteTexture(DeviceTexture texture, int level, int x, int y, int width, int height, const uint32_t* pixels,
                    int rowPixels) override;
  bool WriteCompressed(DeviceTexture texture, int level, const void* data, size_t size) override;
  void GenerateMipmaps(DeviceTexture texture) override;
  bool ReadTexture(DeviceTexture texture, std::vector<uint32_t>* pixels) override;
  DepthSurface CreateDepthSurface(int width, int height) override;
  void ReleaseDepthSurface(DepthSurface surface) override;

  // Whether the back buffer last selected is the window's own framebuffer.
  bool DrawsIntoWindow() const { return direct_; }

 private:
  bool MakeBackBuffer(const PresentParams& params);
  void FreeBackBuffer();
  // Whether the window's framebuffer stores pixels as the back buffer's format does.
  bool WindowMatchesFormat(const PresentParams& params);
  // The size of the window's framebuffer: the one the X server last reported where there is one,
  // since SDL records the size it asked for even when the desktop did not grant it.
  void WindowSize(int* width, int* height);
  // The window's framebuffer when it can be the back buffer now, else the framebuffer object.
  GLuint BackFramebuffer();
  void BindBackBuffer();
  void ForgetFramebuffers(GLuint texture, GLuint depth);
  void BindSurface(GLuint framebuffer, int width, int height, bool upright);
  void ApplyViewport();
  // Streams the draw's vertices into the buffer; *first is where they start.
  bool PrepareDraw(int vertices, GLint* first);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  X11SizeWatch windowSize_;
  bool powerOfTwo_;
  PresentParams params_;

  GLuint backFramebuffer_ = 0;
  GLuint backColour_ = 0;
  GLuint backDepth_ = 0;
  bool windowMatchesFormat_ = false;
  bool direct_ = false;  // the back buffer is the window's framebuffer
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLuint samplers_[2] = {0, 0};
  std::vector<unsigned char> vertices_;
  GLsizeiptr streamed_ = 0;  // bytes of the buffer used since it was last made afresh
  std::vector<uint16_t> indices_;
  int indexCount_ = 0;

  GlTextureStore textures_;
  std::map<std::pair<GLuint, GLuint>, GLuint> targetFramebuffers_;

  GlProgramCache programs_;
  GlProgramCache::Program* program_ = nullptr;
  GLuint bound_[2] = {0, 0};
  ColorOp colorOp_ = ColorOp::Modulate;
  BlendFactor blendSource_ = BlendFactor::One;
  BlendFactor blendDestination_ = BlendFactor::Zero;
  bool depthWrite_ = false;
  Matrix4 view_{};
  Matrix4 projection_{};
  Matrix4 textureMatrix_{};
  uint64_t transformVersion_ = 1;
  uint64_t textureVersion_ = 1;
  GLuint currentFramebuffer_ = 0;
  bool onBackBuffer_ = false;
  bool upright_ = true;  // the current surface keeps GL's bottom-up rows
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  Viewport viewport_;
};

}  // namespace platform
