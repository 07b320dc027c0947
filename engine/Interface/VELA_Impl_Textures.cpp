// Textures, render targets and screenshots; the texture table and the target list hold them.
#include <cstdio>

#include "engine/Interface/VELA_Impl.h"
#include "engine/Files/velaPaths.h"
#include "platform/WholeFile.h"

velaTexture VELA_Impl::Texture_New(int width, int height) {
  const velaTexture texture = textures_.CreateEmpty(width, height);
  if (!texture) PostError("Can't create texture");
  return texture;
}

velaTexture VELA_Impl::Texture_FromFile(const char* data, uint32_t size, bool mipmaps) {
  void* fetched = nullptr;
  std::string key;
  if (size == 0) {
    // A file loaded again while a texture of it lives is that texture once more. Its key names the
    // file's present content on disk; a pack could hold another file of that name, so with packs
    // attached each load reads its file.
    if (data && !resources_.HasPacks()) {
      key = platform::FileIdentity(velaFullPath(appFolder_, data));
      if (!key.empty()) key += mipmaps ? "\nmipmaps" : "";
      if (const velaTexture shared = key.empty() ? 0 : textures_.Share(key)) return shared;
    }
    fetched = Resource_Fetch(data, &size);
    if (!fetched) return 0;
  }
  const uint8_t* bytes = fetched ? static_cast<const uint8_t*>(fetched) : reinterpret_cast<const uint8_t*>(data);
  std::string error;
  const velaTexture texture = textures_.CreateFromMemory(bytes, size, mipmaps, &error);
  if (texture && !key.empty()) textures_.Remember(texture, key);
  if (!texture) {
    PostError(error);
    if (fetched) log_.WriteLine(std::string("  ") + data);
  }
  if (fetched) Resource_Discard(fetched);
  return texture;
}

void VELA_Impl::Texture_Delete(velaTexture texture) {
  // Another thread leaves the renderer alone: it forgets the texture at its next scene.
  if (textures_.IsDeviceThread()) renderer_.ForgetTexture(texture);
  textures_.Delete(texture);
}

int VELA_Impl::Texture_Width(velaTexture texture, bool imageSize) { return textures_.Width(texture, imageSize); }

int VELA_Impl::Texture_Height(velaTexture texture, bool imageSize) { return textures_.Height(texture, imageSize); }

uint32_t* VELA_Impl::Texture_LockPixels(velaTexture texture, bool readOnly, int left, int top, int width,
                                        int height) {
  ++textureLocks_;
  std::string error;
  uint32_t* pixels = textures_.Lock(texture, readOnly, left, top, width, height, &error);
  if (!pixels && !error.empty()) PostError(error);
  return pixels;
}

void VELA_Impl::Texture_UnlockPixels(velaTexture texture) { textures_.Unlock(texture); }

velaTarget VELA_Impl::Target_New(int width, int height, bool depthBuffer) {
  std::string error = "Can't create render target texture";
  const velaTarget target =
      deviceReady_ ? targets_.Create(width, height, depthBuffer, CurrentParams().format, &error) : 0;
  if (!target) PostError(error);
  return target;
}

void VELA_Impl::Target_Delete(velaTarget target) {
  renderer_.ForgetTarget(target);
  targets_.Delete(target);
}

velaTexture VELA_Impl::Target_Texture(velaTarget target) {
  const velaRenderTargets::Target* record = targets_.Find(target);
  return record ? record->texture : 0;
}

void VELA_Impl::System_SaveScreenshot(const char* fileName) {
  std::string path;
  if (fileName) {
    path = fileName;
  } else {
    int count = 0;
    for (const char* name = Resource_ListFiles("shot???.bmp"); name; name = Resource_ListFiles(nullptr)) ++count;
    char name[32];
    std::snprintf(name, sizeof(name), "shot%03d.bmp", count);
    path = Resource_FullPath(name);
  }
  if (deviceReady_) screenshot_.Request(path);
}
