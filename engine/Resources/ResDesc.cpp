/*
 * Reads the values that follow a parameter keyword in a resource script, and keeps each
 * descriptor's hold on the engine. A plain value skips one separator token and reads the next. A
 * flag list reads separator and value pairs until a token that is neither '=' nor ',', and puts
 * that token back for the caller. Both constructors acquire their own engine reference, and the
 * destructor releases it.
 */
#include "engine/Resources/ResDesc.h"

#include <iterator>

#include "engine/Interface/VELA.h"
#include "engine/Resources/velaScriptTokenizer.h"

ResDesc::ResDesc() : vela_(velaAcquireInternal()) {}

// Takes a new reference instead of copying vela_, so each of the two destructors releases exactly
// one.
ResDesc::ResDesc(const ResDesc& base) : name(base.name), resgroup(base.resgroup), vela_(velaAcquireInternal()) {}

ResDesc::~ResDesc() { vela_->System_Release(); }

bool ResDesc::ParseParam(velaScriptTokenizer& tokenizer, int param) {
  if (param != TTPAR_RESGROUP) return false;
  resgroup = ReadIntValue(tokenizer);
  return true;
}

namespace {

void SkipSeparatorAndRead(velaScriptTokenizer& tokenizer) {
  tokenizer.NextToken();
  tokenizer.NextToken();
}

struct Flag {
  int token;
  int bit;
  bool set;
};

int ReadFlags(velaScriptTokenizer& tokenizer, int flags, const Flag* table, size_t count) {
  for (;;) {
    const int separator = tokenizer.NextToken();
    // The token that is not a separator goes back to the tokenizer, so the next keyword is not
    // lost.
    if (separator != TTEQUALS && separator != TTCOMMA) {
      tokenizer.PutBack();
      return flags;
    }
    const int value = tokenizer.NextToken();
    const Flag* flag = nullptr;
    for (size_t i = 0; i < count; ++i)
      if (table[i].token == value) flag = &table[i];
    if (!flag) {
      // An unknown value is reported and skipped, and reading goes on with the next separator.
      tokenizer.PostError("Unsupported value ", ".");
      continue;
    }
    // Example: starting from 0, '= COLORADD, ALPHABLND, NOZWRITE' gives 0x1, then 0x3, then 0x3
    // again with bit 0x4 cleared.
    flags = flag->set ? (flags | flag->bit) : (flags & ~flag->bit);
  }
}

}  // namespace

std::string ReadStringValue(velaScriptTokenizer& tokenizer) {
  SkipSeparatorAndRead(tokenizer);
  return tokenizer.Text();
}

int ReadIntValue(velaScriptTokenizer& tokenizer) {
  SkipSeparatorAndRead(tokenizer);
  return tokenizer.AsInt();
}

float ReadFloatValue(velaScriptTokenizer& tokenizer) {
  SkipSeparatorAndRead(tokenizer);
  return tokenizer.AsFloat();
}

bool ReadBoolValue(velaScriptTokenizer& tokenizer) {
  SkipSeparatorAndRead(tokenizer);
  return tokenizer.AsBool();
}

uint32_t ReadColorValue(velaScriptTokenizer& tokenizer) {
  SkipSeparatorAndRead(tokenizer);
  return tokenizer.AsHexColor();
}

int ReadBlendFlags(velaScriptTokenizer& tokenizer, int flags) {
  static const Flag kBlend[] = {
      {TTCON_COLORMUL, 0x1, false}, {TTCON_COLORADD, 0x1, true}, {TTCON_ALPHABLND, 0x2, true},
      {TTCON_ALPHAADD, 0x2, false}, {TTCON_ZWRITE, 0x4, true},   {TTCON_NOZWRITE, 0x4, false},
  };
  return ReadFlags(tokenizer, flags, kBlend, std::size(kBlend));
}

int ReadModeFlags(velaScriptTokenizer& tokenizer, int flags) {
  // From the default mode 4, '= REVERSE' sets bit 0x1 and yields 5.
  static const Flag kMode[] = {
      {TTCON_FORWARD, 0x1, false},  {TTCON_REVERSE, 0x1, true}, {TTCON_PINGPONG, 0x2, true},
      {TTCON_NOPINGPONG, 0x2, false}, {TTCON_LOOP, 0x4, true},  {TTCON_NOLOOP, 0x4, false},
  };
  return ReadFlags(tokenizer, flags, kMode, std::size(kMode));
}
