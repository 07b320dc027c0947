// One frame as the graphics device saw it, kept to be drawn again by another program: the textures
// its draws used (pixels as they were when the frame first used them), the quad index data, the
// clears and draws in order with the whole state each was made in and the vertex bytes it read, and
// the back buffer the frame ended with.
//
// The file, all numbers little-endian:
//   header    8 bytes "VFRAME\r\n", u32 version (1), u32 back buffer width, u32 height,
//             u32 back buffer PixelFormat, u32 textures, u32 indices, u32 commands
//   texture   u32 width, u32 height, u32 PixelFormat, u32 levels, u8 mip levels generated from level
//             0, then width x height u32 pixels 0xAARRGGBB, rows top-down (uncompressed formats only)
//   indices   u16 each: the quad index buffer as far as the frame's quad draws read it
//   command   u8 kind: 0 clear, 1 draw
//     clear   u32 argb, u8 depth too, u32 target
//     draw    u8 primitive (0 lines, 1 triangles, 2 quads), u32 count, u32 texture per stage,
//             u8 linear and u8 clamp per stage, u8 blend source, u8 blend destination (BlendFactor),
//             u8 colour op, u8 depth test, u8 depth write, f32 x 16 texture matrix, view, projection,
//             i32 viewport x, y, width, height, f32 min z, max z, u32 target, u32 vertex bytes, the bytes
//             (32 per vertex, as the device holds them)
//   result    width x height u32 pixels of the back buffer at the frame's end, rows top-down
// Textures and targets are numbered from 1 in file order; 0 is none (the back buffer as target).
// Reading checks every size and number against the bytes that are there and the limits below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/GraphicsDevice.h"

namespace platform {

class FrameRecord {
 public:
  struct Texture {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::A8R8G8B8;
    int levels = 1;
    bool generatedLevels = false;
    std::vector<uint32_t> pixels;
  };

  // Quads are drawn through the index buffer: 4 vertices and 6 indices each.
  enum class Kind { Lines, Triangles, Quads };

  struct Draw {
    Kind kind = Kind::Triangles;
    int count = 0;
    uint32_t texture[2] = {0, 0};
    bool linear[2] = {false, false};
    bool clamp[2] = {true, true};
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::Zero;
    ColorOp colorOp = ColorOp::Modulate;
    bool depthTest = false;
    bool depthWrite = false;
    Matrix4 textureMatrix{};
    Matrix4 view{};
    Matrix4 projection{};
    Viewport viewport;
    uint32_t target = 0;
    std::vector<uint8_t> vertices;

    // Vertices the draw reads.
    int VertexCount() const { return count * (kind == Kind::Lines ? 2 : kind == Kind::Triangles ? 3 : 4); }
  };

  struct Command {
    bool clear = false;
    uint32_t argb = 0;       // clear
    bool clearDepth = false;  // clear
    uint32_t target = 0;     // clear
    Draw draw;               // draw
  };

  static constexpr uint32_t kVersion = 1;
  static constexpr int kMaxSide = 16384;

  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::X8R8G8B8;
  std::vector<Texture> textures;
  std::vector<uint16_t> indices;
  std::vector<Command> commands;
  std::vector<uint32_t> result;

  bool Save(const std::string& path, std::string* error) const;
  // Replaces the record with the file's; on failure the record is left empty and error says why.
  bool Load(const std::string& path, std::string* error);
  bool Parse(const uint8_t* data, size_t size, std::string* error);
  std::vector<uint8_t> Bytes() const;
};

}  // namespace platform
