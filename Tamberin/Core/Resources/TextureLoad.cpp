#include "Tamberin/Core/Resources/TextureLoad.h"

#include <algorithm>

#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "engine/Images/velaDdsFile.h"
#include "engine/Images/velaImageDecoder.h"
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

// The sides the decoder takes; the texture table refuses what the device cannot hold.
constexpr int kMaxSide = 8192;

// The file's bytes through the engine (packs first), decoded into 32-bit pixels.
bool DecodeFile(VELA& vela, const std::string& file, velaImage* image) {
  uint32_t size = 0;
  void* bytes = vela.Resource_Fetch(file.c_str(), &size);
  if (!bytes) return false;
  const int32_t result = velaDecodeImage(static_cast<const uint8_t*>(bytes), size, kMaxSide, image);
  vela.Resource_Discard(bytes);
  return result == velaResultOk && !image->levels.empty() &&
         image->levels[0].size() == size_t(image->width) * size_t(image->height) &&
         (image->format == platform::PixelFormat::A8R8G8B8 || image->format == platform::PixelFormat::X8R8G8B8);
}

// The colour file with the alpha file's red channel as its alpha, made from decoded pixels (any
// thread may load textures, but only the main thread may lock one); 0 when either file does not
// decode.
velaTexture LoadPair(VELA& vela, const std::string& colourFile, const std::string& alphaFile) {
  velaImage colour;
  velaImage alpha;
  if (!DecodeFile(vela, colourFile, &colour) || !DecodeFile(vela, alphaFile, &alpha)) return 0;
  MergeAlpha(colour, alpha);
  const std::vector<uint8_t> file = velaEncodeDds(colour.levels[0].data(), colour.width, colour.height);
  return vela.Texture_FromFile(reinterpret_cast<const char*>(file.data()), uint32_t(file.size()), false);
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
  // A zero byte in the name would end up in the extension, and the rest be found by its stem.
  if (!exists && (!IsEngineName(path) || name.empty() || folder.empty() ||
                  !FindTextureFile(folder, name, &file, &usedExtension))) {
    CGameLog::Instance().Error("TextureLoad: Specified wrong texture file name \"" + path + "\" \n" +
                               "fileExists: false\n" + "fileExt:\t \"" + extension + "\"\n" + "fileName:\t \"" +
                               name + "\"\n" + "filePath:\t \"" + folder + "\"\n");
    return 0;
  }

  if (usedExtension == "rgb.jpg") {
    const std::string alphaFile = alphaPath.empty() ? folder + "/" + name + ".alpha.jpg" : alphaPath;
    if (ResourceFileExists(alphaFile)) {
      if (const velaTexture merged = LoadPair(*vela.Get(), file, alphaFile)) return merged;
      CGameLog::Instance().Warning("TextureLoad: \"" + file + "\" and its alpha \"" + alphaFile +
                                   "\" do not decode as a pair: the colour is loaded alone");
    }
  }
  return vela->Texture_FromFile(file.c_str(), 0, false);
}

void MergeAlpha(velaImage& colour, const velaImage& alpha) {
  const int w1 = colour.width;
  const int h1 = colour.height;
  const int w2 = alpha.width;
  const int h2 = alpha.height;
  if (w1 <= 0 || h1 <= 0 || w2 <= 0 || h2 <= 0 || colour.levels.empty() || alpha.levels.empty()) return;
  const uint32_t* source = alpha.levels[0].data();
  const float du = 1.0f / float(w1);
  const float dv = 1.0f / float(h1);
  float v = 0.0f;
  for (int y = 0; y < h1; ++y) {
    const uint32_t* sourceRow = source + size_t(SourceIndex(h2, v)) * size_t(w2);
    uint32_t* row = colour.levels[0].data() + size_t(y) * size_t(w1);
    float u = 0.0f;
    for (int x = 0; x < w1; ++x) {
      const uint32_t red = (sourceRow[SourceIndex(w2, u)] >> 16) & 0xFF;
      row[x] = (red << 24) | (row[x] & 0x00FFFFFF);
      u += du;
    }
    v += dv;
  }
  colour.format = platform::PixelFormat::A8R8G8B8;
}

}  // namespace Tamberin
