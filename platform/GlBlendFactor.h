// The OpenGL blend factor for each of the device's.
#pragma once

#include <epoxy/gl.h>

#include "platform/GraphicsDevice.h"

namespace platform {

// Maps each device blend factor to the OpenGL enum with the same meaning. The Inv forms become
// GL's one-minus factors, and Dest becomes DST.
inline GLenum GlBlendFactor(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestAlpha: return GL_DST_ALPHA;
    case BlendFactor::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DestColor: return GL_DST_COLOR;
    case BlendFactor::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
  }
  // Reached only by a value outside the listed enumerators, which then blends as One.
  return GL_ONE;
}

}  // namespace platform
