// engine/Resources/: the resource script, the catalog of what it declares and string tables.
// Depends on the engine interface, Drawing/ and Files/.
//
// The resources a resource script declares, one list per kind, each created on first request
// and kept until its group is freed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Resources/ResDesc.h"
#include "engine/Interface/velaTypes.h"

class velaSprite;
class velaAnimation;
class velaFont;
class velaParticleSystem;
class velaWarpMesh;
class velaStringTable;

enum ResKind {
  RES_SCRIPT = 0,
  RES_RESOURCE,
  RES_TEXTURE,
  RES_EFFECT,
  RES_MUSIC,
  RES_STREAM,
  RES_TARGET,
  RES_SPRITE,
  RES_ANIMATION,
  RES_FONT,
  RES_PARTICLE,
  RES_DISTORT,
  RES_STRTABLE,
  RES_KIND_COUNT,
};

class velaResourceCatalog {
 public:
  explicit velaResourceCatalog(const char* scriptName = nullptr);
  ~velaResourceCatalog();
  velaResourceCatalog(const velaResourceCatalog&) = delete;
  velaResourceCatalog& operator=(const velaResourceCatalog&) = delete;

  void ParseScript(const char* scriptName);
  void ReplaceScript(const char* scriptName);
  void Clear();
  // Group 0 means every group. Stops creating after the first failure.
  bool LoadGroup(int group);
  // Leaves what a holder still keeps (see ShareAnimation) and the textures it draws with.
  void FreeGroup(int group);

  ResDesc* FindDescriptor(int kind, const char* name) const;
  // Adds a descriptor in front of the others of its kind.
  void AddDescriptor(int kind, std::unique_ptr<ResDesc> descriptor);
  static std::unique_ptr<ResDesc> NewDescriptor(int kind);

  void* FetchResource(const char* name, int group = 0);
  velaTexture FetchTexture(const char* name, int group = 0);
  velaSample FetchSound(const char* name, int group = 0);
  velaModule FetchMusic(const char* name, int group = 0);
  velaStream FetchStream(const char* name, int group = 0);
  velaTarget FetchTarget(const char* name);
  velaSprite* FetchSprite(const char* name);
  velaAnimation* FetchAnimation(const char* name);
  // The same animation for a holder that keeps it: its group is not freed under it.
  std::shared_ptr<velaAnimation> ShareAnimation(const char* name);
  velaFont* FetchFont(const char* name);
  velaParticleSystem* FetchParticleSystem(const char* name);
  velaWarpMesh* FetchWarpMesh(const char* name);
  velaStringTable* FetchStringTable(const char* name, int group = 0);

 private:
  velaResHandle GetDeclared(int kind, const char* name);
  bool IsHeld(int kind, const ResDesc& descriptor) const;
  // The descriptor's resource; running out of memory counts as failing to make it.
  velaResHandle Make(ResDesc& descriptor);
  // The declared resource of a file kind, or else the file loaded now and declared on the fly.
  template <typename Desc, typename Handle, typename Create>
  Handle FetchFile(int kind, const char* name, int group, Handle Desc::*slot, Create create);

  VELA* vela_;
  std::vector<std::unique_ptr<ResDesc>> lists_[RES_KIND_COUNT];  // oldest first
};

// Parses one script into the catalog; includer is the script that named it, or null for the
// top-level script.
class velaScriptTokenizer;
void ParseScriptFile(velaResourceCatalog* catalog, velaScriptTokenizer* includer, const char* scriptName);
