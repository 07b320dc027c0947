// Texture files by name: a name without extension is completed by probing the known image
// extensions, and a colour JPEG with a greyscale companion ("name.rgb.jpg" and "name.alpha.jpg")
// becomes one texture with an alpha channel. Names are resource names, found where the engine
// loads them from. No state is kept; the resource manager serialises the calls, which may come
// from the texture preloader's worker.
#pragma once

#include <string>

#include "engine/Images/velaImage.h"
#include "engine/Interface/velaTypes.h"

namespace Tamberin {

// 0 (with an Error entry in the HTML log) when no file of that name can be found, or when the
// engine cannot load it. An empty alpha path means "name.alpha.jpg" beside the colour file.
velaTexture TextureLoad(const std::string& path, const std::string& alphaPath);

// Tries every known extension in order; when several files exist, the latest in the list wins.
bool FindTextureFile(const std::string& folder, const std::string& name, std::string* foundPath,
                     std::string* foundExtension);

// Puts the alpha image's red channel, scaled by nearest sample to the colour image's size, into
// the colour image's alpha channel. Both hold 32-bit pixels in their first level.
void MergeAlpha(velaImage& colour, const velaImage& alpha);

}  // namespace Tamberin
