#include "Tamberin/Core/Resources/CResourceManager.h"

#include "Tamberin/Core/Utils/PathUtils.h"
#include "Tamberin/Core/Resources/TextureLoad.h"
#include "engine/Drawing/velaFont.h"
#include "engine/Drawing/velaSystemFont.h"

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

CResourceManager::CResourceManager() : textures_(kInitialBuckets), fonts_(kInitialBuckets) {
  const velaTexture image = vela_->Texture_FromFile(reinterpret_cast<const char*>(velaSystemFontImage),
                                                    uint32_t(velaSystemFontImageSize), false);
  auto* holder = new FontHolder(new velaFont(image));
  holder->AddUse();  // the cache's own, never given back
  fonts_[kSystemFont] = holder;
}

CResourceManager::~CResourceManager() { Clear(); }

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
  if (holder->GetValue()) vela_->Texture_Delete(holder->GetValue());
  delete holder;
}

CResourceManager::FontPointer CResourceManager::GetFont(const std::string& name, bool addReference) {
  FontHolder*& holder = fonts_[name];
  if (!holder) {
    // The entry stays without a holder, so a later request looks for the file again.
    if (!ResourceFileExists(name)) return FontPointer();
    holder = new FontHolder(new velaFont(name.c_str()));
    if (addReference) holder->AddUse();
  }
  return FontPointer(holder, this, &CResourceManager::OnFontReleased);
}

int32_t CResourceManager::OnFontReleased(FontHolder* holder) { return holder->ReleaseUse(); }

size_t CResourceManager::TextureCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return textures_.size();
}

void CResourceManager::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& entry : textures_) {
    if (!entry.second) continue;
    if (entry.second->GetValue()) vela_->Texture_Delete(entry.second->GetValue());
    delete entry.second;
  }
  textures_.clear();
  for (auto& entry : fonts_) {
    if (!entry.second) continue;
    delete entry.second->GetValue();
    delete entry.second;
  }
  fonts_.clear();
}

}  // namespace Tamberin
