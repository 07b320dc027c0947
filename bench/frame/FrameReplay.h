// A recorded frame drawn again with about the least OpenGL 3.3 that gives its pixels: the textures
// uploaded once, the frame's vertices written into one streamed buffer once a frame, then each
// clear and draw with only the state that changed since the previous one. It draws into the
// current context's window framebuffer, which must have the record's size; the caller ends the
// frame (glFinish, then present, as the engine does). Frames that draw into render targets or use
// depth are refused: the game draws neither.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/FrameRecord.h"
#include "platform/GlProgramCache.h"

class FrameReplay {
 public:
  FrameReplay() = default;
  ~FrameReplay();
  FrameReplay(const FrameReplay&) = delete;
  FrameReplay& operator=(const FrameReplay&) = delete;

  // Uploads what the frame needs; false with the reason when it cannot be replayed.
  bool Prepare(const platform::FrameRecord& record, std::string* error);
  void DrawFrame();
  // The window's pixels as 0xAARRGGBB, rows top-down, like the record's result.
  std::vector<uint32_t> ReadPixels() const;
  // Bytes (of 4 a pixel) that differ between two pictures of one size, and by how much at most.
  static void Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t* differing,
                      int* worst);
  // Frees what Prepare made; called while the context is still there.
  void Release();

 private:
  struct Step {
    const platform::FrameRecord::Command* command;
    GLint firstVertex;
    platform::GlProgramCache::Program* program;
    platform::Matrix4 transform;
    // Draws in a row with the same matrices share an id, so programs reload them only on a change.
    uint64_t transformId;
    uint64_t textureId;
  };

  void ApplyState(const Step& step);

  const platform::FrameRecord* record_ = nullptr;
  std::vector<GLuint> textures_;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLuint samplers_[2] = {0, 0};
  platform::GlProgramCache programs_;
  std::vector<uint8_t> vertices_;
  std::vector<Step> steps_;

  // What is set now, so only changes go out.
  const platform::FrameRecord::Draw* last_ = nullptr;
  platform::GlProgramCache::Program* program_ = nullptr;
  GLuint bound_[2] = {0, 0};
};
