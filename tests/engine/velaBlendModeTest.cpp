/*
 * Checks velaBlendStateFor, which turns one integer blend mode into a whole blend state: source
 * and destination factors, depth writing and the colour operation. In the standard modes separate
 * flags choose the destination factor, the colour operation and depth writing. BLEND_CUSTOM
 * instead takes both factors from two bit groups and lets the standard bits count for nothing.
 */
#include "engine/Render/velaBlendMode.h"

#include <gtest/gtest.h>

#include "engine/Interface/velaTypes.h"

namespace {

using platform::BlendFactor;
using platform::ColorOp;

TEST(velaBlendMode, EveryModeGivesTheWholeState) {
  struct Case {
    int mode;
    BlendFactor source;
    BlendFactor destination;
    bool depthWrite;
    ColorOp op;
  };
  // In the standard cases ALPHAADD turns the destination factor to One and COLORADD the operation
  // to Add, while the source stays SrcAlpha.
  const Case cases[] = {
      {BLEND_DEFAULT, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, false, ColorOp::Modulate},
      {BLEND_COLORMUL | BLEND_ALPHAADD, BlendFactor::SrcAlpha, BlendFactor::One, false, ColorOp::Modulate},
      {BLEND_COLORADD | BLEND_ALPHABLEND, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, false, ColorOp::Add},
      {BLEND_COLORADD | BLEND_ALPHAADD | BLEND_ZWRITE, BlendFactor::SrcAlpha, BlendFactor::One, true, ColorOp::Add},
      // Custom factors: the first set bit of each group; none set keeps the standard factor.
      {BLEND_CUSTOM, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, false, ColorOp::Modulate},
      {BLEND_CUSTOM | 0x20 | 0x8000, BlendFactor::One, BlendFactor::One, false, ColorOp::Modulate},
      {BLEND_CUSTOM | 0x10 | 0x40 | 0x4000 | 0x10000, BlendFactor::Zero, BlendFactor::Zero, false, ColorOp::Modulate},
      {BLEND_CUSTOM | 0x1000 | 0x800000, BlendFactor::DestColor, BlendFactor::InvDestColor, false, ColorOp::Modulate},
      {BLEND_CUSTOM | 0x400 | 0x200000, BlendFactor::DestAlpha, BlendFactor::InvDestAlpha, false, ColorOp::Modulate},
      {BLEND_CUSTOM | 0x200 | 0x40000, BlendFactor::InvSrcAlpha, BlendFactor::SrcAlpha, false, ColorOp::Modulate},
      {BLEND_CUSTOM | 0x80 | 0x20000, BlendFactor::InvSrcColor, BlendFactor::InvSrcColor, false, ColorOp::Modulate},
      {BLEND_CUSTOM | 0x800 | 0x100000, BlendFactor::InvDestAlpha, BlendFactor::DestAlpha, false, ColorOp::Modulate},
      {BLEND_CUSTOM | 0x2000 | 0x400000, BlendFactor::InvDestColor, BlendFactor::DestColor, false, ColorOp::Modulate},
      // 0x100 and 0x80000 select nothing; with custom factors the standard bits count for nothing.
      {BLEND_CUSTOM | 0x100 | 0x80000, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, false, ColorOp::Modulate},
      {BLEND_CUSTOM | BLEND_COLORADD | BLEND_ZWRITE, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, false,
       ColorOp::Modulate},
  };
  // Bits 0x10 to 0x2000 choose the source factor and 0x4000 to 0x800000 the destination; with 0x10
  // | 0x40 the lower bit wins and gives Zero, and 0x4000 | 0x10000 likewise gives Zero.
  for (const Case& c : cases) {
    const velaBlendState state = velaBlendStateFor(c.mode);
    EXPECT_EQ(c.source, state.source) << std::hex << c.mode;
    EXPECT_EQ(c.destination, state.destination) << std::hex << c.mode;
    EXPECT_EQ(c.depthWrite, state.depthWrite) << std::hex << c.mode;
    EXPECT_EQ(c.op, state.colorOp) << std::hex << c.mode;
  }
}

}  // namespace
