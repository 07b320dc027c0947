// The OpenGL device's textures and depth surfaces: creation in the device's pixel formats, level
// uploads (32-bit pixels or compressed blocks), mip generation and read-back. Uploads use their
// own texture unit so the drawing stages keep their bindings. Main thread only.
#pragma once

#include <epoxy/gl.h>

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/GraphicsDevice.h"

namespace platform {

class GlTextureStore {
 public:
  struct Info {
    PixelFormat format;
    int width;
    int height;
    int levels;
  };

  GlTextureStore() = default;
  GlTextureStore(const GlTextureStore&) = delete;
  GlTextureStore& operator=(const GlTextureStore&) = delete;

  // The GL format a surface of this pixel format is made in; 0 when there is none.
  static GLenum InternalFormat(PixelFormat format);

  // Level 0 from the pixels when given (uncompressed formats), the rest transparent black.
  DeviceTexture Create(const TextureDesc& desc, const uint32_t* levelZero = nullptr);
  bool Release(DeviceTexture texture);
  const Info* Find(DeviceTexture texture) const;
  void Write(DeviceTexture texture, int level, int x, int y, int width, int height, const uint32_t* pixels,
             int rowPixels);
  bool WriteCompressed(DeviceTexture texture, int level, const void* data, size_t size);
  void GenerateMipmaps(DeviceTexture texture);
  bool Read(DeviceTexture texture, std::vector<uint32_t>* pixels);

  DepthSurface CreateDepth(int width, int height);
  bool ReleaseDepth(DepthSurface surface);
  bool HasDepth(DepthSurface surface) const { return depthSurfaces_.count(surface) != 0; }

  // Deletes everything (the context is about to go).
  void Clear();

 private:
  void BindForUpload(GLuint texture);

  std::unordered_map<GLuint, Info> textures_;
  std::unordered_map<GLuint, std::pair<int, int>> depthSurfaces_;
};

}  // namespace platform
