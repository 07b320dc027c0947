// Texture files by name: a name without extension is completed by probing the known image
// extensions, and a colour JPEG with a greyscale companion ("name.rgb.jpg" and "name.alpha.jpg")
// becomes one texture with an alpha channel. Names are resource names, found where the engine
// loads them from. No state is kept; the resource manager serialises the calls.
#pragma once

#include <string>

#include "engine/Interface/velaTypes.h"

namespace Tamberin {

// 0 (with an Error entry in the HTML log) when no file of that name can be found, or when the
// engine cannot load it. An empty alpha path means "name.alpha.jpg" beside the colour file.
velaTexture TextureLoad(const std::string& path, const std::string& alphaPath);

// Tries every known extension in order; when several files exist, the latest in the list wins.
bool FindTextureFile(const std::string& folder, const std::string& name, std::string* foundPath,
                     std::string* foundExtension);

// Puts the alpha texture's red channel, scaled by nearest sample to the colour texture's size,
// into the colour texture's alpha channel. A texture that cannot be locked leaves the colour
// texture as it was.
void MergeAlphaTexture(velaTexture colour, velaTexture alpha);

}  // namespace Tamberin
