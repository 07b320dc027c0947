#include "Tamberin/Core/Resources/TextureLoad.h"

#include <algorithm>

#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "engine/Interface/velaEngineRef.h"

namespace Tamberin {

namespace {

// The order matters: a later one found replaces an earlier one.
const char* const kExtensions[] = {"png", "jpg", "rgb.jpg", "dds", "bmp", "dib", "jpeg", "tga"};

// The nearest source index for a position in [0, 1), kept inside the source even when the summed
// position rounds up to 1.
int SourceIndex(int size, float position) {
  return std::clamp(int(float(size) * position), 0, size - 1);
}

}  // namespace

bool FindTextureFile(const std::string& folder, const std::string& name, std::string* foundPath,
                     std::string* foundExtension) {
  bool found = false;
  for (const char* extension : kExtensions) {
    const std::string candidate = folder + "/" + name + "." + extension;
    if (!ResourceFileExists(candidate)) continue;
    *foundPath = candidate;
    *foundExtension = extension;
    found = true;
  }
  return found;
}

velaTexture TextureLoad(const std::string& path, const std::string& alphaPath) {
  velaEngineRef vela;
  // Existence is tested where the engine loads from, so a relative name means one file to both.
  const bool exists = ResourceFileExists(path);
  const std::string extension = ExtractFileExtention(path);
  const std::string name = ExtractFileName(path);
  const std::string folder = ExtractFilePath(path);

  std::string file = path;
  std::string usedExtension = extension;
  if (!exists && (name.empty() || folder.empty() || !FindTextureFile(folder, name, &file, &usedExtension))) {
    CGameLog::Instance().Error("TextureLoad: Specified wrong texture file name \"" + path + "\" \n" +
                               "fileExists: false\n" + "fileExt:\t \"" + extension + "\"\n" + "fileName:\t \"" +
                               name + "\"\n" + "filePath:\t \"" + folder + "\"\n");
    return 0;
  }

  const velaTexture texture = vela->Texture_FromFile(file.c_str(), 0, false);
  if (texture && usedExtension == "rgb.jpg") {
    const std::string alphaFile = alphaPath.empty() ? folder + "/" + name + ".alpha.jpg" : alphaPath;
    if (ResourceFileExists(alphaFile)) {
      if (const velaTexture alpha = vela->Texture_FromFile(alphaFile.c_str(), 0, false)) {
        MergeAlphaTexture(texture, alpha);
        vela->Texture_Delete(alpha);
      }
    }
  }
  return texture;
}

void MergeAlphaTexture(velaTexture colour, velaTexture alpha) {
  velaEngineRef vela;
  const int w1 = vela->Texture_Width(colour, false);
  const int h1 = vela->Texture_Height(colour, false);
  const int w2 = vela->Texture_Width(alpha, false);
  const int h2 = vela->Texture_Height(alpha, false);
  if (w1 <= 0 || h1 <= 0 || w2 <= 0 || h2 <= 0) return;
  uint32_t* destination = vela->Texture_LockPixels(colour, false, 0, 0, 0, 0);
  if (!destination) return;
  const uint32_t* source = vela->Texture_LockPixels(alpha, true, 0, 0, 0, 0);
  if (!source) {
    vela->Texture_UnlockPixels(colour);
    return;
  }
  const float du = 1.0f / float(w1);
  const float dv = 1.0f / float(h1);
  float v = 0.0f;
  for (int y = 0; y < h1; ++y) {
    const uint32_t* sourceRow = source + size_t(SourceIndex(h2, v)) * size_t(w2);
    uint32_t* row = destination + size_t(y) * size_t(w1);
    float u = 0.0f;
    for (int x = 0; x < w1; ++x) {
      const uint32_t red = (sourceRow[SourceIndex(w2, u)] >> 16) & 0xFF;
      row[x] = (red << 24) | (row[x] & 0x00FFFFFF);
      u += du;
    }
    v += dv;
  }
  vela->Texture_UnlockPixels(alpha);
  vela->Texture_UnlockPixels(colour);
}

}  // namespace Tamberin
