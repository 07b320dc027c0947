/*
 * Keeps one list of descriptors per resource kind, filled by parsing resource scripts and by the
 * Fetch functions, which declare files on the fly. A request finds the newest descriptor with the
 * name, then Make asks it for its resource through Guarded, so an allocation failure is logged and
 * returned as a null handle. LoadGroup and FreeGroup walk the same lists to create or release
 * everything in one group, and FreeGroup spares what a holder still keeps. The engine interface
 * acquired in the constructor is released only after Clear has freed every resource through it.
 */
#include "engine/Resources/velaResourceCatalog.h"

#include <new>

#include "engine/Resources/ResDrawDescriptors.h"
#include "engine/Resources/ResFileDescriptors.h"
#include "engine/Interface/VELA.h"
#include "engine/Resources/velaStringTable.h"

namespace {

// Running out of memory while a resource is made counts as failing to make it.
template <typename Make>
auto Guarded(VELA* vela, const char* name, Make make) -> decltype(make()) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    vela->System_WriteLog("Out of memory creating resource %s.", name);
    // This returns a value-initialised handle: 0 for integer handles, null for pointers and an
    // empty shared_ptr for ShareAnimation.
    return decltype(make())();
  }
}

}  // namespace

// The script is parsed at construction; a null name leaves the catalog empty.
velaResourceCatalog::velaResourceCatalog(const char* scriptName) : vela_(velaAcquireInternal()) {
  ParseScript(scriptName);
}

velaResourceCatalog::~velaResourceCatalog() {
  // Resources are freed through vela_, so this must run before the interface is released.
  Clear();
  vela_->System_Release();
}

void velaResourceCatalog::ParseScript(const char* scriptName) {
  if (!scriptName) return;
  ParseScriptFile(this, nullptr, scriptName);
  // Forget which scripts were read, so the same script can be parsed again later.
  for (auto& script : lists_[RES_SCRIPT]) script->Free();
  lists_[RES_SCRIPT].clear();
}

void velaResourceCatalog::ReplaceScript(const char* scriptName) {
  // Every descriptor goes, including those from other scripts and those declared by the Fetch
  // functions.
  Clear();
  ParseScript(scriptName);
}

void velaResourceCatalog::Clear() {
  for (auto& list : lists_) {
    for (auto& descriptor : list) descriptor->Free();
    list.clear();
  }
}

bool velaResourceCatalog::LoadGroup(int group) {
  bool ok = true;
  for (auto& list : lists_) {
    // Newest first; creating a resource may declare others on the fly, so walk by index.
    for (size_t i = list.size(); ok && i-- > 0;) {
      ResDesc* descriptor = list[i].get();
      // Group 0 matches every descriptor. A descriptor appended during Make lands past i and is
      // not visited in this pass. Once ok is false, the remaining lists are skipped too, since the
      // inner loop tests ok first.
      if (group == 0 || descriptor->resgroup == group) ok = Make(*descriptor) != 0;
    }
  }
  return ok;
}

void velaResourceCatalog::FreeGroup(int group) {
  // Descriptors stay in their lists after Free, so a later LoadGroup or Fetch makes them again; a
  // descriptor is spared while IsHeld reports a holder.
  for (int kind = 0; kind < RES_KIND_COUNT; ++kind)
    for (auto& descriptor : lists_[kind])
      if ((group == 0 || descriptor->resgroup == group) && !IsHeld(kind, *descriptor)) descriptor->Free();
}

bool velaResourceCatalog::IsHeld(int kind, const ResDesc& descriptor) const {
  // For an RAnimation this is true while anything besides the descriptor shares the animation.
  if (descriptor.IsHeld()) return true;
  if (kind != RES_TEXTURE) return false;
  // A texture counts as held when any held descriptor of any kind draws with it by name. For
  // example, a held animation whose quad.texture is "hero.png" spares the texture declared as
  // "hero.png".
  for (const auto& list : lists_)
    for (const auto& user : list)
      if (user->HoldsTexture(descriptor.name)) return true;
  return false;
}

ResDesc* velaResourceCatalog::FindDescriptor(int kind, const char* name) const {
  if (kind < 0 || kind >= RES_KIND_COUNT || !name) return nullptr;
  const auto& list = lists_[kind];
  // The search runs newest first, so the most recently added descriptor with a name wins.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->name == name) return it->get();
  return nullptr;
}

void velaResourceCatalog::AddDescriptor(int kind, std::unique_ptr<ResDesc> descriptor) {
  // An out-of-range kind or a null descriptor is not stored and is destroyed on return.
  if (kind >= 0 && kind < RES_KIND_COUNT && descriptor) lists_[kind].push_back(std::move(descriptor));
}

std::unique_ptr<ResDesc> velaResourceCatalog::NewDescriptor(int kind) {
  switch (kind) {
    case RES_SCRIPT: return std::make_unique<RScript>();
    case RES_RESOURCE: return std::make_unique<RResource>();
    case RES_TEXTURE: return std::make_unique<RTexture>();
    case RES_EFFECT: return std::make_unique<REffect>();
    case RES_MUSIC: return std::make_unique<RMusic>();
    case RES_STREAM: return std::make_unique<RStream>();
    case RES_TARGET: return std::make_unique<RTarget>();
    case RES_SPRITE: return std::make_unique<RSprite>();
    case RES_ANIMATION: return std::make_unique<RAnimation>();
    case RES_FONT: return std::make_unique<RFont>();
    case RES_PARTICLE: return std::make_unique<RParticle>();
    case RES_DISTORT: return std::make_unique<RDistort>();
    case RES_STRTABLE: return std::make_unique<RStringTable>();
    // An unknown kind yields null.
    default: return nullptr;
  }
}

velaResHandle velaResourceCatalog::GetDeclared(int kind, const char* name) {
  ResDesc* descriptor = FindDescriptor(kind, name);
  // An undeclared name gives 0; a declared one is made on first request and then cached by its
  // descriptor.
  return descriptor ? Make(*descriptor) : 0;
}

velaResHandle velaResourceCatalog::Make(ResDesc& descriptor) {
  return Guarded(vela_, descriptor.name.c_str(), [&] { return descriptor.Get(this); });
}

template <typename Desc, typename Handle, typename Create>
Handle velaResourceCatalog::FetchFile(int kind, const char* name, int group, Handle Desc::*slot, Create create) {
  if (!name) return Handle();
  // A declared name, from a script or an earlier fetch, is returned from its descriptor and made
  // now if needed; create is not called.
  if (FindDescriptor(kind, name)) return Handle(GetDeclared(kind, name));
  const Handle resource = Guarded(vela_, name, [&] { return create(name); });
  // Only a success is declared, so a missing file is tried again on the next fetch. For example,
  // FetchTexture("a.png", 3) loads the file and declares it with name and file "a.png" in group 3;
  // later calls return the same handle.
  if (resource) {
    auto descriptor = std::make_unique<Desc>();
    descriptor->name = name;
    descriptor->filename = name;
    descriptor->resgroup = group;
    (*descriptor).*slot = resource;
    AddDescriptor(kind, std::move(descriptor));
  }
  return resource;
}

void* velaResourceCatalog::FetchResource(const char* name, int group) {
  return FetchFile(RES_RESOURCE, name, group, &RResource::resource,
                   [this](const char* file) { return vela_->Resource_Fetch(file, nullptr); });
}

velaTexture velaResourceCatalog::FetchTexture(const char* name, int group) {
  return FetchFile(RES_TEXTURE, name, group, &RTexture::texture,
                   [this](const char* file) { return vela_->Texture_FromFile(file, 0, false); });
}

velaSample velaResourceCatalog::FetchSound(const char* name, int group) {
  return FetchFile(RES_EFFECT, name, group, &REffect::sample,
                   [this](const char* file) { return vela_->Sample_Load(file, 0); });
}

// The amplification stays at its default and is recorded, not applied.
velaModule velaResourceCatalog::FetchMusic(const char* name, int group) {
  return FetchFile(RES_MUSIC, name, group, &RMusic::module,
                   [this](const char* file) { return vela_->Module_Load(file, 0); });
}

velaStream velaResourceCatalog::FetchStream(const char* name, int group) {
  return FetchFile(RES_STREAM, name, group, &RStream::stream,
                   [this](const char* file) { return vela_->Stream_Open(file, 0); });
}

// Targets have no file, so only declared targets are returned; an undeclared name gives 0.
velaTarget velaResourceCatalog::FetchTarget(const char* name) { return velaTarget(GetDeclared(RES_TARGET, name)); }

velaSprite* velaResourceCatalog::FetchSprite(const char* name) {
  return reinterpret_cast<velaSprite*>(GetDeclared(RES_SPRITE, name));
}

velaAnimation* velaResourceCatalog::FetchAnimation(const char* name) {
  return reinterpret_cast<velaAnimation*>(GetDeclared(RES_ANIMATION, name));
}

std::shared_ptr<velaAnimation> velaResourceCatalog::ShareAnimation(const char* name) {
  auto* descriptor = dynamic_cast<RAnimation*>(FindDescriptor(RES_ANIMATION, name));
  // An undeclared name gives null, and an allocation failure inside GetShared gives an empty
  // pointer through Guarded.
  if (!descriptor) return nullptr;
  return Guarded(vela_, descriptor->name.c_str(), [&] { return descriptor->GetShared(this); });
}

velaFont* velaResourceCatalog::FetchFont(const char* name) {
  return reinterpret_cast<velaFont*>(GetDeclared(RES_FONT, name));
}

velaParticleSystem* velaResourceCatalog::FetchParticleSystem(const char* name) {
  return reinterpret_cast<velaParticleSystem*>(GetDeclared(RES_PARTICLE, name));
}

velaWarpMesh* velaResourceCatalog::FetchWarpMesh(const char* name) {
  return reinterpret_cast<velaWarpMesh*>(GetDeclared(RES_DISTORT, name));
}

velaStringTable* velaResourceCatalog::FetchStringTable(const char* name, int group) {
  // A declared table is returned through its descriptor; otherwise one is declared on the fly.
  if (FindDescriptor(RES_STRTABLE, name)) return reinterpret_cast<velaStringTable*>(GetDeclared(RES_STRTABLE, name));
  auto descriptor = std::make_unique<RStringTable>();
  descriptor->name = descriptor->filename = name ? name : "";
  descriptor->resgroup = group;
  // Unlike FetchFile, the descriptor is declared even when Make fails, so a later fetch finds it
  // and retries through its Get.
  velaStringTable* table = reinterpret_cast<velaStringTable*>(Make(*descriptor));
  AddDescriptor(RES_STRTABLE, std::move(descriptor));
  return table;
}
