// The resource script grammar: includes, resource blocks with optional bases, and recovery at
// the next keyword after every error.
#include <string>

#include "engine/Interface/VELA.h"
#include "engine/Files/velaPaths.h"
#include "engine/Resources/velaResourceCatalog.h"
#include "engine/Resources/velaScriptTokenizer.h"

namespace {

// Deeper chains of includes are refused: a script that includes itself under ever new names
// must not recurse without end.
constexpr int kMaxIncludeDepth = 32;

// Resource and parameter keywords each occupy a contiguous token range, so membership is a range
// test.
bool IsResourceKeyword(int token) { return token >= TTRES__FIRST && token <= TTRES__LAST; }
bool IsParameterKeyword(int token) { return token >= TTPAR__FIRST && token <= TTPAR__LAST; }

// Moves on to the next resource keyword (or the end), leaving it to be read again.
void SkipToResource(velaScriptTokenizer& tokenizer) {
  int token;
  do {
    token = tokenizer.NextToken();
  } while (token != TTEND && !IsResourceKeyword(token));
  // Putting the token back lets the caller's loop read the keyword, or TTEND, and dispatch it
  // normally.
  tokenizer.PutBack();
}

void ParseBody(velaScriptTokenizer& tokenizer, ResDesc& descriptor) {
  for (;;) {
    const int token = tokenizer.NextToken();
    if (token == TTCLOSEBLOCK) return;
    // A missing '}' ends the block at the next resource keyword or at the end; the token is put
    // back so the outer loop parses it.
    if (token == TTEND || IsResourceKeyword(token)) {
      tokenizer.PutBack();
      tokenizer.PostError("'}' missed, ", " encountered.");
      return;
    }
    // Each descriptor reads its own parameters and returns false for keywords it does not know.
    if (descriptor.ParseParam(tokenizer, token)) continue;
    tokenizer.PostError("Unsupported resource parameter ", ".");
    int next;
    do {
      next = tokenizer.NextToken();
    } while (next != TTEND && next != TTCLOSEBLOCK && !IsResourceKeyword(next) && !IsParameterKeyword(next));
    tokenizer.PutBack();
  }
}

void ParseResource(velaResourceCatalog* catalog, velaScriptTokenizer& tokenizer, int kind) {
  tokenizer.NextToken();
  const std::string name = tokenizer.Text();
  // Duplicates are checked per kind, so a sprite and a texture may share a name.
  if (catalog->FindDescriptor(kind, name.c_str())) {
    tokenizer.PostError("Resource ", " of the same type already has been defined.");
    SkipToResource(tokenizer);
    return;
  }
  const ResDesc* base = nullptr;
  int token = tokenizer.NextToken();
  if (token == TTSEPARATOR) {
    tokenizer.NextToken();
    base = catalog->FindDescriptor(kind, tokenizer.Text());
    // A missing base is reported, but the block is still parsed, starting from defaults.
    if (!base) tokenizer.PostError("Base resource ", " is not defined.");
    token = tokenizer.NextToken();
  }
  if (token != TTOPENBLOCK) {
    tokenizer.PostError("Illegal resource syntax, ", " found; '{' expected.");
    SkipToResource(tokenizer);
    return;
  }
  // A derived block copies its base's parameters, which the body may then override; the name is
  // set after copying so it replaces the base's.
  std::unique_ptr<ResDesc> descriptor = base ? base->Derive() : velaResourceCatalog::NewDescriptor(kind);
  descriptor->name = name;
  ParseBody(tokenizer, *descriptor);
  // The descriptor is added even when its body had errors.
  catalog->AddDescriptor(kind, std::move(descriptor));
}

// Parses one script; depth counts the includes that led to it.
void ParseScriptAt(velaResourceCatalog* catalog, velaScriptTokenizer* includer, const std::string& name, int depth) {
  VELA* vela = velaAcquireInternal();
  // Every spelling of one file (letter case, separators, "." and "..") counts as that file.
  const std::string identity = velaFileIdentity(vela->Resource_FullPath(name.c_str()));
  // Each script is recorded before its text is tokenized, so a script that includes itself under
  // any spelling is refused here.
  if (catalog->FindDescriptor(RES_SCRIPT, identity.c_str())) {
    if (includer) includer->PostError("Script ", " already has been parsed.");
    vela->System_Release();
    return;
  }
  if (depth > kMaxIncludeDepth) {
    includer->PostError("Script ", " is included too deeply; it is not parsed.");
    vela->System_Release();
    return;
  }
  uint32_t size = 0;
  void* text = vela->Resource_Fetch(name.c_str(), &size);
  if (!text) {
    if (includer)
      includer->PostError("Script ", " not found.");
    else
      vela->System_WriteLog("Script '%s' not found.", name.c_str());
    vela->System_Release();
    return;
  }

  std::unique_ptr<ResDesc> script = velaResourceCatalog::NewDescriptor(RES_SCRIPT);
  script->name = identity;
  catalog->AddDescriptor(RES_SCRIPT, std::move(script));
  {
    // The tokenizer lives in this block, so it is destroyed before the text it reads is discarded.
    velaScriptTokenizer tokenizer(name.c_str(), static_cast<const char*>(text), size);
    for (int token = tokenizer.NextToken(); token != TTEND; token = tokenizer.NextToken()) {
      if (token == TTRES_INCLUDE) {
        tokenizer.NextToken();
        // Errors about the included script itself, such as not found, are posted through this
        // tokenizer.
        ParseScriptAt(catalog, &tokenizer, tokenizer.Text(), depth + 1);
      } else if (IsResourceKeyword(token)) {
        // The kind is the keyword's offset from the first resource keyword, so the keyword order
        // must follow ResKind.
        ParseResource(catalog, tokenizer, token - TTRES__FIRST);
      } else {
        tokenizer.PostError("Unrecognized resource specificator ", ".");
        SkipToResource(tokenizer);
      }
    }
  }
  vela->Resource_Discard(text);
  // Every return path releases the interface acquired at the start.
  vela->System_Release();
}

}  // namespace

void ParseScriptFile(velaResourceCatalog* catalog, velaScriptTokenizer* includer, const char* scriptName) {
  // The top-level script has no includer, so its errors go to the log, and it starts at depth 0.
  ParseScriptAt(catalog, includer, scriptName ? scriptName : "", 0);
}
