#include "Tamberin/Core/Resources/CResourceManager.h"

#include "Tamberin/Core/Utils/PathUtils.h"
#include "Tamberin/Core/Resources/TextureLoad.h"
#include "engine/Drawing/velaFont.h"
#include "engine/Drawing/velaSystemFont.h"
#include "engine/Interface/velaEngineRef.h"

namespace Tamberin {

namespace {

constexpr size_t kInitialBuckets = 11;
constexpr char kSystemFont[] = "SystemFont";

}  // namespace

CResourceManager& CResourceManager::GetInstance() {
  // Never destroyed: handles may be let go of during static destruction.
  static CResourceManager* instance = new CResourceManager;
  return *instance;
}

CResourceManager::CResourceManager() : textures_(kInitialBuckets), fonts_(kInitialBuckets) {}

CResourceManager::~CResourceManager() {
  Reset();
  // A handle that outlives its cache is a fault of its holder's; its holder goes all the same.
  for (TextureHolder* holder : forgottenTextures_) delete holder;
  for (FontHolder* holder : forgottenFonts_) delete holder;
}

CResourceManager::TexturePointer CResourceManager::GetTexture(const std::string& name, bool addReference) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string key = ToLowerPath(name);
  TextureHolder*& holder = textures_[key];
  if (!holder) {
    // The key is lower-cased; the file is found by the name as given, through the resolver.
    holder = new TextureHolder(TextureLoad(name, ""));
    if (addReference) holder->AddUse();
  }
  return TexturePointer(holder, this, &CResourceManager::OnTextureReleased);
}

void CResourceManager::ReleaseTexture(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = textures_.find(ToLowerPath(name));
  if (found == textures_.end() || !found->second) return;
  TextureHolder* holder = found->second;
  if (holder->ReleaseUse() == 0) FreeTexture(holder);
}

int32_t CResourceManager::OnTextureReleased(TextureHolder* holder) {
  // The last use and the erase happen under one lock, so GetTexture cannot hand the holder out
  // in between.
  std::lock_guard<std::mutex> lock(mutex_);
  const int32_t left = holder->ReleaseUse();
  if (left == 0) FreeTexture(holder);
  return left;
}

void CResourceManager::FreeTexture(TextureHolder* holder) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second != holder) continue;
    textures_.erase(it);
    break;
  }
  forgottenTextures_.erase(holder);
  if (holder->GetValue()) velaEngineRef()->Texture_Delete(holder->GetValue());
  delete holder;
}

CResourceManager::FontPointer CResourceManager::GetFont(const std::string& name, bool addReference) {
  FontHolder*& holder = fonts_[name];
  if (!holder && name == kSystemFont) {
    const velaTexture image = velaEngineRef()->Texture_FromFile(reinterpret_cast<const char*>(velaSystemFontImage),
                                                                uint32_t(velaSystemFontImageSize), false);
    holder = new FontHolder(new velaFont(image));
    holder->AddUse();  // the cache's own, never given back
  } else if (!holder) {
    // The entry stays without a holder, so a later request looks for the file again.
    if (!ResourceFileExists(name)) return FontPointer();
    holder = new FontHolder(new velaFont(name.c_str()));
    if (addReference) holder->AddUse();
  }
  return FontPointer(holder, this, &CResourceManager::OnFontReleased);
}

int32_t CResourceManager::OnFontReleased(FontHolder* holder) {
  const int32_t left = holder->ReleaseUse();
  // A font in the cache stays at no use; an emptied one goes with its last.
  if (left == 0 && forgottenFonts_.erase(holder)) delete holder;
  return left;
}

size_t CResourceManager::TextureCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return textures_.size();
}

void CResourceManager::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  velaEngineRef vela;
  for (auto& entry : textures_) {
    TextureHolder* holder = entry.second;
    if (!holder) continue;
    if (holder->GetValue()) vela->Texture_Delete(holder->GetValue());
    holder->Forget();
    forgottenTextures_.insert(holder);
  }
  textures_.clear();
  for (auto& entry : fonts_) {
    FontHolder* holder = entry.second;
    if (!holder) continue;
    delete holder->GetValue();
    holder->Forget();
    if (holder->GetUseCount() == 0)
      delete holder;
    else
      forgottenFonts_.insert(holder);
  }
  fonts_.clear();
}

}  // namespace Tamberin
