// What a blend mode (the BLEND_* bits of velaTypes.h) asks of the device. Every mode sets the
// whole state, so nothing of an earlier mode lingers: custom factors use colour multiply and no
// depth writes.
#pragma once

#include "platform/GraphicsDevice.h"

struct velaBlendState {
  platform::BlendFactor source = platform::BlendFactor::SrcAlpha;
  platform::BlendFactor destination = platform::BlendFactor::InvSrcAlpha;
  bool depthWrite = false;
  platform::ColorOp colorOp = platform::ColorOp::Modulate;
};

velaBlendState velaBlendStateFor(int mode);
