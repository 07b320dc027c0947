// Plain records and handle types shared by the engine interface and its callers.
#pragma once

#include <cstdint>

// Handles are 32-bit ids into the engine's tables; 0 is "none" and a stale id finds nothing.
using velaTexture = uint32_t;
using velaTarget = uint32_t;
using velaSample = uint32_t;
using velaModule = uint32_t;
using velaStream = uint32_t;
using velaVoice = uint32_t;

// An opaque window handle (the engine window or a host window to embed into).
using velaWindowHandle = void*;

// Every engine callback takes nothing and returns a flag whose meaning depends on the state.
using velaCallback = bool (*)();

enum velaInputType {
  INPUT_KEYDOWN = 1,
  INPUT_KEYUP = 2,
  INPUT_MBUTTONDOWN = 3,
  INPUT_MBUTTONUP = 4,
  INPUT_MOUSEMOVE = 5,
  INPUT_MOUSEWHEEL = 6,
};

enum velaInputFlag {
  INPUT_SHIFT = 0x1,
  INPUT_CTRL = 0x2,
  INPUT_ALT = 0x4,
  INPUT_CAPSLOCK = 0x8,
  INPUT_SCROLLLOCK = 0x10,
  INPUT_NUMLOCK = 0x20,
  INPUT_REPEAT = 0x40,
};

struct velaInputRecord {
  int32_t type = 0;
  int32_t key = 0;
  int32_t flags = 0;
  int32_t chr = 0;
  int32_t wheel = 0;
  float x = 0.0f;
  float y = 0.0f;
};

enum velaPrimitiveKind {
  VELAPRIM_LINES = 2,
  VELAPRIM_TRIPLES = 3,
  VELAPRIM_QUADS = 4,
};

// Blend mode bits; the default is colour multiply, alpha blend, no depth write.
enum velaBlendBits {
  BLEND_COLORMUL = 0,
  BLEND_COLORADD = 0x1,
  BLEND_ALPHAADD = 0,
  BLEND_ALPHABLEND = 0x2,
  BLEND_NOZWRITE = 0,
  BLEND_ZWRITE = 0x4,
  BLEND_CUSTOM = 0x8,
  BLEND_DEFAULT = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE,
};

// The hardware vertex: 32 bytes, colour stored ARGB.
struct velaQuadVertex {
  float x, y, z;
  uint32_t col;
  float tx, ty;
  float tx2, ty2;
};
static_assert(sizeof(velaQuadVertex) == 32, "vertex layout is fixed");

struct velaTexturedTriangle {
  velaQuadVertex v[3];
  velaTexture tex;
  int blend;
};

// Vertices run top-left, top-right, bottom-right, bottom-left.
struct velaTexturedQuad {
  velaQuadVertex v[4];
  velaTexture tex;
  int blend;
  velaTexture tex2;
  uint32_t reserved;
  float offset2u, offset2v;
  float scale2u, scale2v;

  velaTexturedQuad()
      : v{}, tex(0), blend(BLEND_DEFAULT), tex2(0), reserved(0), offset2u(0), offset2v(0), scale2u(1), scale2v(1) {}
};
