/*
 * Creates, fills, reads and deletes GL textures and depth renderbuffers. It keeps an Info (format,
 * size, level count) for each texture and a size for each depth surface, so later calls can check
 * levels and rectangles without asking GL. Every texture operation first looks the id up with
 * Find. For an id this store did not create, it does nothing or returns false. Create, CreateDepth
 * and WriteCompressed clear pending GL errors first, so the glGetError after their calls reflects
 * only their own work.
 */
#include "platform/GlTextureStore.h"

#include <algorithm>

namespace platform {

namespace {

// Texture unit for uploads, so the two drawing stages keep their bindings.
constexpr GLenum kUploadUnit = GL_TEXTURE2;

// Empties the GL error queue, so the next glGetError reports only errors raised after this call.
void ClearErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

// Counts levels down to 1 on the longer side: for 300 × 40 the sizes 300, 150, 75, 37, 18, 9, 4,
// 2, 1 give 9 levels.
int FullChain(int width, int height) {
  int levels = 1;
  for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
  return levels;
}

}  // namespace

// X1R5G5B5 shares GL_RGB5_A1 with the alpha format. Unknown formats give 0, which Create rejects.
GLenum GlTextureStore::InternalFormat(PixelFormat format) {
  switch (format) {
    case PixelFormat::R5G6B5: return GL_RGB565;
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5: return GL_RGB5_A1;
    case PixelFormat::X8R8G8B8: return GL_RGB8;
    case PixelFormat::A8R8G8B8: return GL_RGBA8;
    case PixelFormat::DXT1: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case PixelFormat::DXT3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case PixelFormat::DXT5: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    case PixelFormat::Unknown: break;
  }
  return 0;
}

void GlTextureStore::BindForUpload(GLuint texture) {
  glActiveTexture(kUploadUnit);
  glBindTexture(GL_TEXTURE_2D, texture);
}

DeviceTexture GlTextureStore::Create(const TextureDesc& desc, const uint32_t* levelZero) {
  const GLenum format = InternalFormat(desc.format);
  // A levels value of 0 asks for the full chain; a negative value is rejected.
  if (!format || desc.width <= 0 || desc.height <= 0 || desc.levels < 0) return 0;
  if (desc.renderTarget && IsCompressed(desc.format)) return 0;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // The size is checked against the GL limit before any GL object is made.
  if (desc.width > maxSize || desc.height > maxSize) return 0;
  const int levels = desc.levels == 0 ? FullChain(desc.width, desc.height) : desc.levels;

  ClearErrors();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  BindForUpload(texture);
  // A max level of levels - 1 limits sampling to the levels defined here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  // Compressed textures get no storage here; their levels arrive through WriteCompressed.
  if (!IsCompressed(desc.format)) {
    // Start from transparent black so a fresh texture reads back the same everywhere. Levels only
    // get smaller, so the zeros are made once, for the first level that needs them.
    std::vector<uint32_t> zeros;
    for (int level = 0; level < levels; ++level) {
      const int width = std::max(1, desc.width >> level);
      const int height = std::max(1, desc.height >> level);
      // With levelZero given, the zeros are first made at level 1 and reused for smaller levels.
      // For 64 × 32, level 1 makes 32 × 16 = 512 zeros and level 2 reads its first 16 × 8.
      if (zeros.empty() && !(level == 0 && levelZero)) zeros.assign(size_t(width) * size_t(height), 0);
      glTexImage2D(GL_TEXTURE_2D, level, GLint(format), width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                   level == 0 && levelZero ? levelZero : zeros.data());
    }
  }
  // An error anywhere from creation to the last upload discards the texture.
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  // The texture is registered only after every call has succeeded.
  textures_[texture] = Info{desc.format, desc.width, desc.height, levels};
  return texture;
}

bool GlTextureStore::Release(DeviceTexture texture) {
  // Ids that are not registered are never passed to GL.
  if (!textures_.erase(texture)) return false;
  glDeleteTextures(1, &texture);
  return true;
}

const GlTextureStore::Info* GlTextureStore::Find(DeviceTexture texture) const {
  const auto it = textures_.find(texture);
  return it == textures_.end() ? nullptr : &it->second;
}

void GlTextureStore::Write(DeviceTexture texture, int level, int x, int y, int width, int height,
                           const uint32_t* pixels, int rowPixels) {
  const Info* info = Find(texture);
  // Does nothing for unknown ids, compressed textures or a level outside the chain.
  if (!info || IsCompressed(info->format) || level < 0 || level >= info->levels) return;
  const int levelWidth = std::max(1, info->width >> level);
  const int levelHeight = std::max(1, info->height >> level);
  // The rectangle must lie inside the level, and the source rows must be at least width pixels
  // apart.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > levelWidth || y + height > levelHeight ||
      rowPixels < width)
    return;
  BindForUpload(texture);
  // The row length lets a sub-rectangle of a wider source be read. It is put back to 0 so later
  // uploads assume tightly packed rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
  glTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

bool GlTextureStore::WriteCompressed(DeviceTexture texture, int level, const void* data, size_t size) {
  const Info* info = Find(texture);
  if (!info || !IsCompressed(info->format) || level < 0 || level >= info->levels) return false;
  const int width = std::max(1, info->width >> level);
  const int height = std::max(1, info->height >> level);
  // The size must equal the bytes LevelBytes gives for this level's dimensions.
  if (size != LevelBytes(info->format, width, height)) return false;
  ClearErrors();
  BindForUpload(texture);
  glCompressedTexImage2D(GL_TEXTURE_2D, level, InternalFormat(info->format), width, height, 0, GLsizei(size), data);
  return glGetError() == GL_NO_ERROR;
}

void GlTextureStore::GenerateMipmaps(DeviceTexture texture) {
  const Info* info = Find(texture);
  // A single level has nothing to generate from.
  if (!info || IsCompressed(info->format) || info->levels < 2) return;
  BindForUpload(texture);
  glGenerateMipmap(GL_TEXTURE_2D);
}

bool GlTextureStore::Read(DeviceTexture texture, std::vector<uint32_t>* pixels) {
  const Info* info = Find(texture);
  if (!info || IsCompressed(info->format)) return false;
  // Only level 0 is read, sized from the stored Info.
  pixels->assign(size_t(info->width) * size_t(info->height), 0);
  BindForUpload(texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels->data());
  return true;
}

DepthSurface GlTextureStore::CreateDepth(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  ClearErrors();
  GLuint surface = 0;
  glGenRenderbuffers(1, &surface);
  glBindRenderbuffer(GL_RENDERBUFFER, surface);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteRenderbuffers(1, &surface);
    return 0;
  }
  depthSurfaces_[surface] = {width, height};
  return surface;
}

bool GlTextureStore::ReleaseDepth(DepthSurface surface) {
  if (!depthSurfaces_.erase(surface)) return false;
  glDeleteRenderbuffers(1, &surface);
  return true;
}

// Deletes every GL object still registered and empties both maps.
void GlTextureStore::Clear() {
  for (auto& entry : textures_) glDeleteTextures(1, &entry.first);
  textures_.clear();
  for (auto& entry : depthSurfaces_) glDeleteRenderbuffers(1, &entry.first);
  depthSurfaces_.clear();
}

}  // namespace platform
