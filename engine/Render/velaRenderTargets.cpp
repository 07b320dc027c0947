/*
 * Keeps each render target's size, depth surface and texture handle under its own handle. The
 * texture is registered in the texture table through Adopt, so it binds like any other texture.
 * Attach must come before Create. ReleaseDeviceObjects and Recreate bracket a device reset: they
 * swap the device objects behind unchanged handles. Delete and Clear free both the texture entry
 * and the depth surface.
 */
#include "engine/Render/velaRenderTargets.h"

platform::DeviceTexture velaRenderTargets::MakeTexture(int width, int height, platform::PixelFormat format) {
  platform::TextureDesc desc;
  desc.width = width;
  desc.height = height;
  desc.format = format;
  desc.levels = 1;
  desc.renderTarget = true;
  return device_->CreateTexture(desc);
}

velaTarget velaRenderTargets::Create(int width, int height, bool depth, platform::PixelFormat format,
                                     std::string* error) {
  Target target;
  // Sizes are rounded the texture table's way (a power of two on devices that need it), while
  // SizeFits checks the requested size. Without a device, or with a size that does not fit, the
  // texture stays 0.
  target.width = textures_.SurfaceSide(width);
  target.height = textures_.SurfaceSide(height);
  const platform::DeviceTexture texture = device_ && textures_.SizeFits(width, height)
                                              ? MakeTexture(target.width, target.height, format)
                                              : 0;
  if (!texture) {
    *error = "Can't create render target texture";
    return 0;
  }
  if (depth) {
    target.withDepth = true;
    target.depth = device_->CreateDepthSurface(target.width, target.height);
    if (!target.depth) {
      // The texture is not in the table yet, so it is released here directly.
      device_->ReleaseTexture(texture);
      *error = "Can't create render target depth buffer";
      return 0;
    }
  }
  // Adopted entries refuse velaTextureTable::Delete, so only the Remove call in Delete below frees
  // them.
  target.texture = textures_.Adopt(texture, target.width, target.height, format);
  const velaTarget handle = next_++;
  targets_.emplace(handle, target);
  return handle;
}

void velaRenderTargets::Delete(velaTarget target) {
  const auto it = targets_.find(target);
  if (it == targets_.end()) return;
  textures_.Remove(it->second.texture);
  if (it->second.depth) device_->ReleaseDepthSurface(it->second.depth);
  targets_.erase(it);
}

const velaRenderTargets::Target* velaRenderTargets::Find(velaTarget target) const {
  const auto it = targets_.find(target);
  return it == targets_.end() ? nullptr : &it->second;
}

void velaRenderTargets::ReleaseDeviceObjects() {
  for (auto& entry : targets_) {
    Target& target = entry.second;
    if (const platform::DeviceTexture texture = textures_.Resolve(target.texture)) device_->ReleaseTexture(texture);
    textures_.Rebind(target.texture, 0);
    if (target.depth) device_->ReleaseDepthSurface(target.depth);
    target.depth = 0;
  }
}

// A target the device no longer makes stays in the list without surfaces; drawing into it fails.
void velaRenderTargets::Recreate(platform::PixelFormat format) {
  for (auto& entry : targets_) {
    Target& target = entry.second;
    textures_.Rebind(target.texture, MakeTexture(target.width, target.height, format));
    // Uses withDepth because depth was zeroed on release; a surface the device refuses leaves
    // depth at 0.
    if (target.withDepth) target.depth = device_->CreateDepthSurface(target.width, target.height);
  }
}

// Each Delete erases the first entry, so the loop ends once the map is empty.
void velaRenderTargets::Clear() {
  while (!targets_.empty()) Delete(targets_.begin()->first);
}
