// A declared resource: its parameters as the resource script gave them, and the resource itself
// once something asked for it. Each kind reads its own parameters and knows how to create and
// destroy its resource.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class VELA;
class velaResourceCatalog;
class velaScriptTokenizer;

// A created resource: an engine handle or an object pointer, 0 when none.
using velaResHandle = uintptr_t;

class ResDesc {
 public:
  ResDesc();
  ResDesc(const ResDesc& base);
  ResDesc& operator=(const ResDesc&) = delete;
  virtual ~ResDesc();

  // Creates the resource on the first call; null (0) when that fails, and then tried again.
  virtual velaResHandle Get(velaResourceCatalog* catalog) = 0;
  virtual void Free() = 0;
  // Reads one parameter (the tokenizer stands on its keyword); false when the kind has none such.
  virtual bool ParseParam(velaScriptTokenizer& tokenizer, int param);
  // A new descriptor starting from this one's values, without its resource.
  virtual std::unique_ptr<ResDesc> Derive() const = 0;
  // Whether something outside the catalog still holds the resource, and whether such a held
  // resource draws with the named texture: freeing a group leaves both.
  virtual bool IsHeld() const { return false; }
  virtual bool HoldsTexture(const std::string&) const { return false; }

  std::string name;
  int resgroup = 0;

 protected:
  VELA* vela_;
};

// Values follow their keyword and each other with one separator token between them ('=' or
// ','), which is skipped unread.
std::string ReadStringValue(velaScriptTokenizer& tokenizer);
int ReadIntValue(velaScriptTokenizer& tokenizer);
float ReadFloatValue(velaScriptTokenizer& tokenizer);
bool ReadBoolValue(velaScriptTokenizer& tokenizer);
uint32_t ReadColorValue(velaScriptTokenizer& tokenizer);
// A list of flags, each after '=' or ','; stops before the first other token.
int ReadBlendFlags(velaScriptTokenizer& tokenizer, int flags);
int ReadModeFlags(velaScriptTokenizer& tokenizer, int flags);
