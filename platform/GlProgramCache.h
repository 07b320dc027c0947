// The shader programs of the OpenGL device: one small program per combination of the two texture
// stages (stage 0 absent, modulating or adding; stage 1 absent or modulating) and of the alpha
// test (fragments of alpha 0 discarded, or left to a blend that already keeps them from changing
// anything), compiled on first use so a frame pays only for what it draws with.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>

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
  void Release();

 private:
  std::array<Program, 12> programs_{};
};

}  // namespace platform
