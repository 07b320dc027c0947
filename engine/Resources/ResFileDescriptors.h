// Descriptors of the kinds that load one file or make one engine object: scripts, raw files,
// textures, sounds, music, streams, render targets and string tables.
#pragma once

#include "engine/Resources/ResDesc.h"
#include "engine/Interface/velaTypes.h"

// Only a pointer to it is stored, so the full type is not needed here.
class velaStringTable;

// An included script: recorded so that it is parsed only once.
class RScript final : public ResDesc {
 public:
  // Get makes nothing; the descriptor exists only so FindDescriptor can find its name, which is
  // the script's file identity.
  velaResHandle Get(velaResourceCatalog*) override { return 0; }
  void Free() override {}
  // It accepts no parameters, so the parser reports any parameter as unsupported.
  bool ParseParam(velaScriptTokenizer&, int) override { return false; }
  std::unique_ptr<ResDesc> Derive() const override { return std::make_unique<RScript>(*this); }
};

// Kinds whose only parameters are the file name and the group.
class RFileDesc : public ResDesc {
 public:
  bool ParseParam(velaScriptTokenizer& tokenizer, int param) override;
  // It is also used as the descriptor name when FetchFile declares a file on the fly.
  std::string filename;
};

class RResource final : public RFileDesc {
 public:
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  std::unique_ptr<ResDesc> Derive() const override;
  // Set by Get or by FetchResource; a non-null value means the resource is loaded.
  void* resource = nullptr;
};

class RTexture final : public RFileDesc {
 public:
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  bool ParseParam(velaScriptTokenizer& tokenizer, int param) override;
  std::unique_ptr<ResDesc> Derive() const override;
  bool mipmap = false;
  // Zero means not loaded; Get loads the texture lazily and Free resets the handle to zero.
  velaTexture texture = 0;
};

class REffect final : public RFileDesc {
 public:
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  std::unique_ptr<ResDesc> Derive() const override;
  velaSample sample = 0;
};

class RMusic final : public RFileDesc {
 public:
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  bool ParseParam(velaScriptTokenizer& tokenizer, int param) override;
  std::unique_ptr<ResDesc> Derive() const override;
  int amplify = 50;
  velaModule module = 0;
};

class RStream final : public RFileDesc {
 public:
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  std::unique_ptr<ResDesc> Derive() const override;
  velaStream stream = 0;
};

class RTarget final : public ResDesc {
 public:
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  bool ParseParam(velaScriptTokenizer& tokenizer, int param) override;
  std::unique_ptr<ResDesc> Derive() const override;
  // Only Get reads these; changing them after creation does not resize an existing target.
  int width = 256;
  int height = 256;
  bool zbuffer = false;
  velaTarget target = 0;
};

class RStringTable final : public RFileDesc {
 public:
  RStringTable() = default;
  RStringTable(const RStringTable& base);
  ~RStringTable() override;
  velaResHandle Get(velaResourceCatalog* catalog) override;
  void Free() override;
  std::unique_ptr<ResDesc> Derive() const override;
  // Owned by the descriptor: deleted by Free and by the destructor.
  velaStringTable* table = nullptr;
};
