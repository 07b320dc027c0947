// The floor for the engine benchmark: the reference scene drawn by about the smallest honest
// OpenGL 3.3 program, straight into the window's framebuffer. One vertex buffer is rewritten once a
// frame; one draw call goes out per run of quads with the same texture and blending; the fragment
// is texture x vertex colour. Each frame ends as the engine's does: glFinish, then present.
// Usage: vela_bench_rawgl [--frames N] [--warmup N] [--dump FILE]
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchRun.h"
#include "BenchScene.h"

namespace {

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
out vec4 vColor;
out vec2 vUv;
void main() {
  gl_Position = vec4(aPosition.x / 512.0 - 1.0, 1.0 - aPosition.y / 384.0, 0.0, 1.0);
  vColor = aColor;
  vUv = aUv;
})";

const char* const kFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  oColor = texture(uTexture, vUv) * vColor;
})";

struct Vertex {
  float x, y;
  uint32_t color;  // ARGB, read as BGRA bytes
  float u, v;
};

GLuint Shader(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

}  // namespace

int main(int argc, char** argv) {
  BenchRun run;
  if (!run.Parse(argc, argv)) return 2;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, BenchScene::kWidth, BenchScene::kHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);

  const GLuint program = glCreateProgram();
  glAttachShader(program, Shader(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program);
  glUseProgram(program);

  const BenchScene scene;
  std::vector<GLuint> textures(scene.Textures().size());
  glGenTextures(GLsizei(textures.size()), textures.data());
  for (size_t i = 0; i < textures.size(); ++i) {
    const BenchTexture& source = scene.Textures()[i];
    glBindTexture(GL_TEXTURE_2D, textures[i]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped like the engine's sprites: llvmpipe pays for repeat wrapping on every texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source.width, source.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 source.pixels.data());
  }

  GLuint vao = 0, vbo = 0, ibo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
  std::vector<BenchQuad> quads;
  scene.Frame(0, &quads);
  std::vector<uint16_t> indices;
  for (size_t q = 0; q < quads.size(); ++q) {
    const uint16_t n = uint16_t(q * 4);
    for (uint16_t i : {n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3), n}) indices.push_back(i);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
  glEnable(GL_BLEND);
  // The buffer is made once; every frame overwrites it, which waits for nothing since the previous
  // frame ended with glFinish.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);

  std::vector<Vertex> vertices;
  for (int frame = 0; frame < run.TotalFrames(); ++frame) {
    scene.Frame(frame, &quads);
    vertices.clear();
    for (const BenchQuad& q : quads) {
      const BenchTexture& texture = scene.Textures()[size_t(q.texture)];
      const float u0 = q.sx / float(texture.width), u1 = (q.sx + q.sw) / float(texture.width);
      const float v0 = q.sy / float(texture.height), v1 = (q.sy + q.sh) / float(texture.height);
      vertices.push_back({q.x, q.y, q.color, u0, v0});
      vertices.push_back({q.x + q.sw, q.y, q.color, u1, v0});
      vertices.push_back({q.x + q.sw, q.y + q.sh, q.color, u1, v1});
      vertices.push_back({q.x, q.y + q.sh, q.color, u0, v1});
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (size_t first = 0; first < quads.size();) {
      size_t end = first + 1;
      while (end < quads.size() && quads[end].texture == quads[first].texture &&
             quads[end].additive == quads[first].additive)
        ++end;
      glBindTexture(GL_TEXTURE_2D, textures[size_t(quads[first].texture)]);
      glBlendFunc(GL_SRC_ALPHA, quads[first].additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      glDrawElements(GL_TRIANGLES, GLsizei((end - first) * 6), GL_UNSIGNED_SHORT,
                     reinterpret_cast<void*>(first * 6 * sizeof(uint16_t)));
      first = end;
    }
    glFinish();
    SDL_GL_SwapWindow(window);
    if (!run.EndFrame(frame, BenchScene::kWidth, BenchScene::kHeight)) return 1;
  }
  run.Report("raw GL", quads.size());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
