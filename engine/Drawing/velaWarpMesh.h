// A grid of cols x rows vertices laid over a rectangle of a texture. Each vertex can be displaced,
// coloured and given its own depth; the mesh is drawn as one quad per grid cell.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Interface/velaEngineRef.h"
#include "engine/Interface/velaTypes.h"

// What a displacement is measured from.
enum velaWarpReference {
  WARP_NODE = 0,     // the vertex's own grid position
  WARP_TOPLEFT = 1,  // the mesh's top-left corner
  WARP_CENTER = 2,   // the mesh's centre
};

class velaWarpMesh {
 public:
  // The most vertices a mesh may have: larger grids are refused (a script's numbers are not
  // trusted with gigabytes).
  static constexpr int64_t kMaxVertices = int64_t(1) << 20;
  // True when the grid, fewer than one column or row counting as one, has at most kMaxVertices.
  static bool SizeFits(int cols, int rows);

  // Fewer than one column or row counts as one; a mesh of one column or row draws nothing. A grid
  // that does not fit is made 1 x 1.
  velaWarpMesh(int cols, int rows);

  void SetTexture(velaTexture texture) { quad_.tex = texture; }
  void SetBlendMode(int mode) { quad_.blend = mode; }
  // Lays the grid evenly over the rectangle; without a texture the rectangle's own size stands
  // for the texture's.
  void SetTextureRect(float x, float y, float w, float h);
  // Every vertex back to its grid position, with this colour and depth.
  void Clear(uint32_t color = 0xFFFFFFFF, float z = 0.5f);

  // Indices outside the grid are ignored; the getters then return 0.
  void SetZ(int col, int row, float z);
  float GetZ(int col, int row) const;
  void SetColor(int col, int row, uint32_t color);
  uint32_t GetColor(int col, int row) const;
  // Any reference other than the three known ones measures from the top-left corner.
  void SetDisplacement(int col, int row, float dx, float dy, int reference);
  // Leaves dx and dy unchanged for indices outside the grid or an unknown reference.
  void GetDisplacement(int col, int row, float* dx, float* dy, int reference) const;

  void Render(float x, float y);

 private:
  velaQuadVertex* Vertex(int col, int row);
  const velaQuadVertex* Vertex(int col, int row) const;
  // The origin the reference measures from, at this vertex; false for an unknown reference.
  bool Origin(int col, int row, int reference, float* x, float* y) const;

  velaEngineRef vela_;
  std::vector<velaQuadVertex> vertices_;  // row-major: (col, row) is col + row * cols
  int rows_;
  int cols_;
  float cellWidth_ = 0.0f, cellHeight_ = 0.0f;
  velaTexturedQuad quad_;
};
