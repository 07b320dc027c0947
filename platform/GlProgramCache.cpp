/*
 * Builds and caches GL shader programs from one shared vertex source and one shared fragment
 * source, specialised by preprocessor defines put in front of them. For turns a draw's texture,
 * colour-op, blend and depth-write state into a variant and passes it to Get. Get returns the
 * cached program, or on first request compiles, links and records its uniform locations. Release
 * deletes every built program and empties its slot, so a later Get compiles that program again.
 */
#include "platform/GlProgramCache.h"

#include <string>

namespace platform {

namespace {

// The second-layer coordinates become (dot(uTextureU, p), dot(uTextureV, p)) with p = (u2, v2, 1),
// so each uniform acts as one column of an affine texture matrix.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUv2;
uniform mat4 uTransform;
uniform vec3 uTextureU;
uniform vec3 uTextureV;
out vec4 vColor;
out vec2 vUv;
out vec2 vUv2;
void main() {
  gl_Position = uTransform * vec4(aPosition, 1.0);
  vColor = aColor;
  vUv = aUv;
  vec3 uv2 = vec3(aUv2, 1.0);
  vUv2 = vec2(dot(uTextureU, uv2), dot(uTextureV, uv2));
}
)";

// STAGE0 1 multiplies the texel into the vertex colour. STAGE0 2 adds the colours, clamped to 1,
// while alpha still multiplies. ALPHA_TEST drops fragments whose alpha rounds to 0 in 8 bits.
const char* const kFragmentShader = R"(
in vec4 vColor;
in vec2 vUv;
in vec2 vUv2;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
out vec4 oColor;
void main() {
  vec4 color = vColor;
#if STAGE0 == 1
  color *= texture(uTexture0, vUv);
#elif STAGE0 == 2
  vec4 texel = texture(uTexture0, vUv);
  color = vec4(min(texel.rgb + color.rgb, 1.0), texel.a * color.a);
#endif
#if STAGE1
  color *= texture(uTexture1, vUv2);
#endif
#if ALPHA_TEST
  if (color.a < 0.5 / 255.0) discard;
#endif
  oColor = color;
}
)";

// Compiles the header and the body as one source, header first; on failure the shader is deleted
// and 0 is returned.
GLuint Compile(GLenum type, const std::string& header, const char* body) {
  const GLuint shader = glCreateShader(type);
  const char* sources[] = {header.c_str(), body};
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgramCache::Program* GlProgramCache::Get(Stage0 stage0, bool stage1, bool alphaTest) {
  // Slot = stage0 × 4 + stage1 × 2 + alphaTest, so kAdd with stage 1 and no alpha test is 2 × 4 +
  // 2 + 0 = 10; all 12 combinations fit the array.
  Program& program = programs_[size_t(stage0) * 4 + (stage1 ? 2 : 0) + (alphaTest ? 1 : 0)];
  // A nonzero id marks a built program; a failed build leaves id 0, so the next call tries again.
  if (program.id) return &program;

  // The #version line has to come first, so it goes in the header ahead of the defines and the
  // shared body.
  const std::string header = "#version 330 core\n#define STAGE0 " + std::to_string(int(stage0)) +
                             "\n#define STAGE1 " + (stage1 ? "1" : "0") + "\n#define ALPHA_TEST " +
                             (alphaTest ? "1" : "0") + "\n";
  const GLuint vertex = Compile(GL_VERTEX_SHADER, header, kVertexShader);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, header, kFragmentShader);
  GLuint id = 0;
  if (vertex && fragment) {
    id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      glDeleteProgram(id);
      id = 0;
    }
  }
  // The shaders are deleted whether linking worked or not; a linked program keeps what it needs.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  if (!id) return nullptr;

  program = Program{};
  program.id = id;
  program.transform = glGetUniformLocation(id, "uTransform");
  program.textureU = glGetUniformLocation(id, "uTextureU");
  program.textureV = glGetUniformLocation(id, "uTextureV");
  // Sampler uniforms are set once here: uTexture0 reads unit 0 and uTexture1 reads unit 1. This
  // leaves the new program current.
  glUseProgram(id);
  glUniform1i(glGetUniformLocation(id, "uTexture0"), 0);
  glUniform1i(glGetUniformLocation(id, "uTexture1"), 1);
  return &program;
}

GlProgramCache::Program* GlProgramCache::For(bool texture0, ColorOp colorOp, bool texture1, BlendFactor source,
                                              BlendFactor destination, bool depthWrite) {
  // For example, SrcAlpha with InvSrcAlpha and no depth write needs no alpha test; the same blend
  // with a depth write does need it.
  const Stage0 stage0 = !texture0 ? kNoTexture : colorOp == ColorOp::Add ? kAdd : kModulate;
  // Source alpha 0 blended over the destination, or added to it, changes no pixel: the discard
  // is only needed where the blend or a depth write would show it.
  const bool blendKeepsZeroAlpha = source == BlendFactor::SrcAlpha &&
                                   (destination == BlendFactor::InvSrcAlpha || destination == BlendFactor::One);
  return Get(stage0, texture1, depthWrite || !blendKeepsZeroAlpha);
}

void GlProgramCache::Release() {
  for (Program& program : programs_) {
    if (program.id) glDeleteProgram(program.id);
    program = Program{};
  }
}

}  // namespace platform
