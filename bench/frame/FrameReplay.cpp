/*
 * Replays a recorded frame with plain OpenGL calls into the default framebuffer. Prepare checks
 * the record, uploads its textures, indices and all draws' vertices into one buffer, and turns
 * each command into a Step holding its program, transform and change counters; DrawFrame then runs
 * the steps, with ApplyState sending only state that differs from the previous draw. ReadPixels
 * and Compare read and judge the result. Release frees it all and is called from Prepare, so a
 * FrameReplay can be prepared again; record_ must outlive the preparation since steps point into
 * it.
 */
#include "FrameReplay.h"

#include <algorithm>
#include <cstdlib>

#include "platform/GlBlendFactor.h"
#include "platform/GlTextureStore.h"

using platform::FrameRecord;
using platform::Matrix4;

namespace {

// Depth 0..1 becomes GL's -1..1 (the back buffer keeps GL's rows).
constexpr Matrix4 kToGl = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};

bool SameViewport(const platform::Viewport& a, const platform::Viewport& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.minZ == b.minZ &&
         a.maxZ == b.maxZ;
}

}  // namespace

FrameReplay::~FrameReplay() { Release(); }

bool FrameReplay::Prepare(const FrameRecord& record, std::string* error) {
  Release();
  for (const FrameRecord::Command& command : record.commands) {
    // A clear and a draw keep their depth use and target in different fields, so each command is
    // checked through its own kind.
    const bool depth = command.clear ? command.clearDepth : command.draw.depthTest;
    const uint32_t target = command.clear ? command.target : command.draw.target;
    if (depth || target) {
      *error = "the frame draws into a render target or uses depth, which the replay does not do";
      return false;
    }
  }
  record_ = &record;

  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  textures_.resize(record.textures.size());
  glGenTextures(GLsizei(textures_.size()), textures_.data());
  glActiveTexture(GL_TEXTURE0);
  for (size_t i = 0; i < textures_.size(); ++i) {
    const FrameRecord::Texture& texture = record.textures[i];
    glBindTexture(GL_TEXTURE_2D, textures_[i]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Only level 0 is uploaded; any further levels up to levels - 1 come from glGenerateMipmap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture.levels - 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(platform::GlTextureStore::InternalFormat(texture.format)), texture.width,
                 texture.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, texture.pixels.data());
    if (texture.levels > 1) glGenerateMipmap(GL_TEXTURE_2D);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  // One sampler per texture stage overrides each texture's own filter and wrap settings, so
  // ApplyState sets filtering per draw on the sampler.
  glGenSamplers(2, samplers_);
  for (GLuint stage = 0; stage < 2; ++stage) glBindSampler(stage, samplers_[stage]);

  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(record.indices.size() * sizeof(uint16_t)), record.indices.data(),
               GL_STATIC_DRAW);

  // One buffer holds the whole frame's vertices, each draw's after the previous one's.
  uint64_t transformId = 0, textureId = 0;
  const FrameRecord::Draw* previous = nullptr;
  for (const FrameRecord::Command& command : record.commands) {
    // Clears keep a step too, with no program and vertex offset 0, so steps_ follows the commands
    // one for one.
    Step step{&command, 0, nullptr, {}, 0, 0};
    if (!command.clear) {
      const FrameRecord::Draw& draw = command.draw;
      // vertices_ holds bytes, so the offset in vertices is the byte count so far over the vertex
      // size.
      step.firstVertex = GLint(vertices_.size() / platform::kVertexBytes);
      vertices_.insert(vertices_.end(), draw.vertices.begin(), draw.vertices.end());
      step.program = programs_.For(draw.texture[0] != 0, draw.colorOp, draw.texture[1] != 0, draw.source,
                                   draw.destination, draw.depthWrite);
      if (!step.program) {
        *error = "a shader program does not compile";
        Release();
        return false;
      }
      // The transform is view, then projection, then kToGl; with row vectors kToGl gives z' = 2z -
      // w, so a depth of 0.5 at w 1 becomes 0.
      step.transform = platform::Multiply(platform::Multiply(draw.view, draw.projection), kToGl);
      // The counters only rise when a draw's matrices differ from the draw before it, so
      // ApplyState can compare a program's last uploaded counter with the step's and skip the
      // upload: draws sharing a program and unchanged matrices send the uniform once.
      if (!previous || previous->view != draw.view || previous->projection != draw.projection) ++transformId;
      if (!previous || previous->textureMatrix != draw.textureMatrix) ++textureId;
      step.transformId = transformId;
      step.textureId = textureId;
      previous = &draw;
    }
    steps_.push_back(step);
  }
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Sized only now, once every draw's vertices have been appended; DrawFrame fills it each frame.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size()), nullptr, GL_STREAM_DRAW);
  const GLsizei stride = platform::kVertexBytes;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glEnable(GL_BLEND);
  // The scissor stays on so that each draw is cut to its viewport.
  glEnable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  last_ = nullptr;
  return true;
}

void FrameReplay::ApplyState(const Step& step) {
  const FrameRecord::Draw& draw = step.command->draw;
  const FrameRecord::Draw* last = last_;
  platform::GlProgramCache::Program* program = step.program;
  // The program and its uniform counters persist across frames, so the first draw of a new frame
  // skips uploads the previous frame already made.
  if (program != program_) {
    glUseProgram(program->id);
    program_ = program;
  }
  if (program->transformVersion != step.transformId) {
    glUniformMatrix4fv(program->transform, 1, GL_FALSE, step.transform.data());
    program->transformVersion = step.transformId;
  }
  if (program->textureVersion != step.textureId) {
    const Matrix4& m = draw.textureMatrix;
    // Only the first three entries of the texture matrix's first two columns reach the shader, as
    // the U and V rows.
    glUniform3f(program->textureU, m[0], m[4], m[8]);
    glUniform3f(program->textureV, m[1], m[5], m[9]);
    program->textureVersion = step.textureId;
  }
  if (!last || last->source != draw.source || last->destination != draw.destination)
    glBlendFunc(platform::GlBlendFactor(draw.source), platform::GlBlendFactor(draw.destination));
  for (int stage = 0; stage < 2; ++stage) {
    // Texture numbers in the record are 1-based; 0 means no texture on that stage and binds 0.
    const GLuint texture = draw.texture[stage] ? textures_[draw.texture[stage] - 1] : 0;
    if (texture != bound_[stage]) {
      glActiveTexture(GL_TEXTURE0 + GLenum(stage));
      glBindTexture(GL_TEXTURE_2D, texture);
      bound_[stage] = texture;
    }
    // Sampler settings are left as they are when the previous draw used the same filter and wrap
    // on this stage.
    if (last && last->linear[stage] == draw.linear[stage] && last->clamp[stage] == draw.clamp[stage]) continue;
    const GLuint sampler = samplers_[stage];
    const bool linear = draw.linear[stage];
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = draw.clamp[stage] ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
  }
  if (!last || !SameViewport(last->viewport, draw.viewport)) {
    const platform::Viewport& v = draw.viewport;
    // The record counts viewport rows from the top and GL from the bottom: a frame 768 high with a
    // viewport at y 0 and 100 high gives GL y 668.
    const int y = record_->height - v.y - v.height;
    glViewport(v.x, y, v.width, v.height);
    glScissor(v.x, y, v.width, v.height);
    glDepthRange(v.minZ, v.maxZ);
  }
  last_ = &draw;
}

void FrameReplay::DrawFrame() {
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices_.size()), vertices_.data());
  for (const Step& step : steps_) {
    const FrameRecord::Command& command = *step.command;
    if (command.clear) {
      const uint32_t argb = command.argb;
      // glClear honours the scissor, so it is turned off for the clear to cover the whole
      // framebuffer; clears do not move last_.
      glDisable(GL_SCISSOR_TEST);
      glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                   float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      glEnable(GL_SCISSOR_TEST);
      continue;
    }
    ApplyState(step);
    const FrameRecord::Draw& draw = command.draw;
    switch (draw.kind) {
      case FrameRecord::Kind::Lines: glDrawArrays(GL_LINES, step.firstVertex, draw.count * 2); break;
      case FrameRecord::Kind::Triangles: glDrawArrays(GL_TRIANGLES, step.firstVertex, draw.count * 3); break;
      case FrameRecord::Kind::Quads:
        // Every quad draw uses the index buffer from its start, with the base vertex shifting it
        // onto this draw's vertices.
        glDrawElementsBaseVertex(GL_TRIANGLES, draw.count * 6, GL_UNSIGNED_SHORT, nullptr, step.firstVertex);
        break;
    }
  }
}

std::vector<uint32_t> FrameReplay::ReadPixels() const {
  const int width = record_ ? record_->width : 0, height = record_ ? record_->height : 0;
  const size_t row = size_t(width);
  std::vector<uint32_t> pixels(row * size_t(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Each pixel's bytes come back as blue, green, red, alpha, which a little-endian uint32_t reads
  // as 0xAARRGGBB; without a record the result is empty.
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom-up, so rows are swapped pairwise towards the middle; for height 3, rows 0
  // and 2 swap and row 1 stays. The height check keeps size_t(height) - 1 from wrapping at 0.
  for (size_t top = 0, bottom = size_t(height) - 1; height > 0 && top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + long(top * row), pixels.begin() + long((top + 1) * row),
                     pixels.begin() + long(bottom * row));
  return pixels;
}

void FrameReplay::Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t* differing,
                          int* worst) {
  *differing = 0;
  *worst = a.size() == b.size() ? 0 : 255;
  // differing counts channels, not pixels: 0xFF102030 against 0xFF102033 gives differing 1 and
  // worst 3.
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      const int d = std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF));
      if (!d) continue;
      ++*differing;
      *worst = std::max(*worst, d);
    }
  }
}

// Each handle is zeroed after deletion, so calling Release twice, or from the destructor after
// Prepare failed, deletes nothing twice.
void FrameReplay::Release() {
  programs_.Release();
  program_ = nullptr;
  if (!textures_.empty()) glDeleteTextures(GLsizei(textures_.size()), textures_.data());
  textures_.clear();
  if (samplers_[0]) glDeleteSamplers(2, samplers_);
  samplers_[0] = samplers_[1] = 0;
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  vertexBuffer_ = indexBuffer_ = vertexArray_ = 0;
  vertices_.clear();
  steps_.clear();
  bound_[0] = bound_[1] = 0;
  last_ = nullptr;
  record_ = nullptr;
}
