// Render targets: textures the scene can be drawn into, each with an optional 16-bit depth
// surface. Handles are 32-bit ids that stay valid across a device reset, which re-creates every
// target's texture and depth surface at the same size; the texture handle stays the same too.
#pragma once

#include <map>
#include <string>

#include "engine/Render/velaTextureTable.h"
#include "engine/Interface/velaTypes.h"
#include "platform/GraphicsDevice.h"

class velaRenderTargets {
 public:
  struct Target {
    int width = 0;  // the surface size the device made
    int height = 0;
    velaTexture texture = 0;
    bool withDepth = false;
    platform::DepthSurface depth = 0;
  };

  explicit velaRenderTargets(velaTextureTable& textures) : textures_(textures) {}

  void Attach(platform::GraphicsDevice* device) { device_ = device; }
  // 0 and the message when the device refuses the texture or its depth surface.
  velaTarget Create(int width, int height, bool depth, platform::PixelFormat format, std::string* error);
  void Delete(velaTarget target);
  const Target* Find(velaTarget target) const;

  // Around a device reset: let go of the device objects, then make them again.
  void ReleaseDeviceObjects();
  void Recreate(platform::PixelFormat format);
  // Frees every target.
  void Clear();

 private:
  platform::DeviceTexture MakeTexture(int width, int height, platform::PixelFormat format);

  velaTextureTable& textures_;
  platform::GraphicsDevice* device_ = nullptr;
  std::map<velaTarget, Target> targets_;
  velaTarget next_ = 1;
};
