/*
 * Turns a BLEND_* mode into the device's blend factors, depth-write flag and colour operation,
 * starting each time from the velaBlendState defaults. With BLEND_CUSTOM set, each factor comes
 * from scanning its own bit table. Otherwise the alpha-blend, z-write and colour-add bits choose
 * the rest.
 */
#include "engine/Render/velaBlendMode.h"

#include "engine/Interface/velaTypes.h"

using platform::BlendFactor;

namespace {

struct FactorBit {
  int bit;
  BlendFactor factor;
};

// Custom factors: the first set bit wins; with none set, the standard factor applies.
constexpr FactorBit kSourceBits[] = {
    {0x10, BlendFactor::Zero},         {0x20, BlendFactor::One},           {0x40, BlendFactor::SrcColor},
    {0x80, BlendFactor::InvSrcColor},  {0x200, BlendFactor::InvSrcAlpha},  {0x400, BlendFactor::DestAlpha},
    {0x800, BlendFactor::InvDestAlpha}, {0x1000, BlendFactor::DestColor},  {0x2000, BlendFactor::InvDestColor},
};
constexpr FactorBit kDestinationBits[] = {
    {0x4000, BlendFactor::Zero},          {0x8000, BlendFactor::One},          {0x10000, BlendFactor::SrcColor},
    {0x20000, BlendFactor::InvSrcColor},  {0x40000, BlendFactor::SrcAlpha},    {0x100000, BlendFactor::DestAlpha},
    {0x200000, BlendFactor::InvDestAlpha}, {0x400000, BlendFactor::DestColor}, {0x800000, BlendFactor::InvDestColor},
};

// Scans in table order, so when several bits of one table are set the earliest entry wins: source
// bits 0x30 give Zero, not One.
template <size_t N>
BlendFactor FirstSet(int mode, const FactorBit (&bits)[N], BlendFactor none) {
  for (const FactorBit& entry : bits)
    if (mode & entry.bit) return entry.factor;
  return none;
}

}  // namespace

velaBlendState velaBlendStateFor(int mode) {
  velaBlendState state;
  if (mode & BLEND_CUSTOM) {
    state.source = FirstSet(mode, kSourceBits, BlendFactor::SrcAlpha);
    state.destination = FirstSet(mode, kDestinationBits, BlendFactor::InvSrcAlpha);
    return state;
  }
  // The source stays SrcAlpha here, and without BLEND_ALPHABLEND the destination One makes the
  // blend additive. BLEND_DEFAULT (0x2) gives InvSrcAlpha, no depth write and Modulate.
  state.destination = (mode & BLEND_ALPHABLEND) ? BlendFactor::InvSrcAlpha : BlendFactor::One;
  state.depthWrite = (mode & BLEND_ZWRITE) != 0;
  state.colorOp = (mode & BLEND_COLORADD) ? platform::ColorOp::Add : platform::ColorOp::Modulate;
  return state;
}
