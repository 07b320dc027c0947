// The shader programs of the OpenGL device: one small program per combination of the two texture
// stages (stage 0 absent, modulating or adding; stage 1 absent or modulating) and of the alpha
// test (fragments of alpha 0 discarded, or left to a blend that already keeps them from changing
// anything), compiled on first use so a frame pays only for what it draws with.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>

#include "platform/GraphicsDevice.h"

namespace platform {

class GlProgramCache {
 public:
  enum Stage0 { kNoTexture, kModulate, kAdd };

  struct Program {
    GLuint id = 0;
    GLint transform = -1;
    GLint textureU = -1;
    GLint textureV = -1;
    // Which versions of the uniforms this program holds.
    uint64_t transformVersion = 0;
    uint64_t textureVersion = 0;
  };

  GlProgramCache() = default;
  GlProgramCache(const GlProgramCache&) = delete;
  GlProgramCache& operator=(const GlProgramCache&) = delete;

  // Null when the program does not compile (the draw is then skipped).
  Program* Get(Stage0 stage0, bool stage1, bool alphaTest);
  // The program a draw needs: stage 0 by its texture and colour op, stage 1 by its texture, and
  // the alpha test unless the blend already keeps fragments of alpha 0 from changing anything.
  Program* For(bool texture0, ColorOp colorOp, bool texture1, BlendFactor source, BlendFactor destination,
               bool depthWrite);
  void Release();

 private:
  std::array<Program, 12> programs_{};
};

}  // namespace platform
