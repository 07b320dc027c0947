// Core/Resources/: textures and fonts by file name, their cache and the background preloader.
// Depends on the engine, luabind and Log/, Script/ and Utils/.
//
// The process's cache of textures and fonts loaded by file name. Textures are shared through
// counted handles and freed when their last use goes; their keys are lower-cased native paths,
// so "Data/A.png" and "data\a.png" are one entry. Fonts stay loaded until the engine object ends;
// the built-in "SystemFont" is there without any file. The texture side is locked for the
// preloader's worker thread; the font side belongs to the main thread. The cache keeps no engine
// reference of its own: what it holds was made on the engine then running, and goes with it.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

#include "Tamberin/Core/Resources/CValueHolder.h"
#include "Tamberin/Core/Resources/CValueHolderPointer.h"
#include "engine/Interface/velaTypes.h"

class velaFont;

namespace Tamberin {

class CResourceManager {
 public:
  using TextureHolder = CValueHolder<velaTexture>;
  using FontHolder = CValueHolder<velaFont*>;
  using TexturePointer = CValueHolderPointer<velaTexture, CResourceManager>;
  using FontPointer = CValueHolderPointer<velaFont*, CResourceManager>;

  // Made on first use and kept until the process ends; the engine object empties it as it ends.
  static CResourceManager& GetInstance();

  // The process has one, but tests make their own on their own engine.
  CResourceManager();
  ~CResourceManager();
  CResourceManager(const CResourceManager&) = delete;
  CResourceManager& operator=(const CResourceManager&) = delete;

  // Loads on the first request for the key; a failed load is kept as 0 while the entry lives.
  // The add-reference flag gives the cache a use of its own, but only when the entry is made.
  TexturePointer GetTexture(const std::string& name, bool addReference);
  // Gives back the cache's own use taken with the flag.
  void ReleaseTexture(const std::string& name);

  // An empty handle when the description file does not exist.
  FontPointer GetFont(const std::string& name, bool addReference);

  // The texture count of entries, for tests and the log.
  size_t TextureCount() const;

  // Frees every texture and font while the engine they were made on still runs; later requests
  // load anew. A handle still held keeps its entry's holder, emptied (a null value), until it is
  // let go of.
  void Reset();

 private:
  // The release members of the handles: one use less, freed (textures only) at 0.
  int32_t OnTextureReleased(TextureHolder* holder);
  int32_t OnFontReleased(FontHolder* holder);
  // With the lock held.
  void FreeTexture(TextureHolder* holder);

  mutable std::mutex mutex_;
  std::unordered_map<std::string, TextureHolder*> textures_;
  std::unordered_map<std::string, FontHolder*> fonts_;
  // Emptied holders that handles still held at a reset; each goes with its last use.
  std::set<TextureHolder*> forgottenTextures_;
  std::set<FontHolder*> forgottenFonts_;
};

}  // namespace Tamberin
