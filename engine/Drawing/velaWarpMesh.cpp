/*
 * The mesh keeps its vertices in one row-major vector. SetTextureRect lays every vertex at its
 * grid position and texture coordinate. The per-vertex setters then change depth, colour and
 * displacement. Render copies each cell's four corners into the one shared quad, shifted by the
 * draw position, and draws it. The cell size is 0 until SetTextureRect runs, so Clear, WARP_NODE
 * and WARP_CENTER origins all give 0 before then.
 */
#include "engine/Drawing/velaWarpMesh.h"

#include <algorithm>

bool velaWarpMesh::SizeFits(int cols, int rows) {
  // The product is taken in 64 bits so two large counts cannot overflow; 1024 x 1024 fits exactly,
  // 1025 x 1024 does not.
  return int64_t(std::max(cols, 1)) * int64_t(std::max(rows, 1)) <= kMaxVertices;
}

// Both members test the whole grid, so a grid that does not fit becomes 1 x 1 rather than being
// clamped per axis.
velaWarpMesh::velaWarpMesh(int cols, int rows)
    : rows_(SizeFits(cols, rows) ? std::max(rows, 1) : 1), cols_(SizeFits(cols, rows) ? std::max(cols, 1) : 1) {
  quad_.blend = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE;
  // Until SetTextureRect runs, every vertex is white at depth 0.5 with zero position and texture
  // coordinates.
  velaQuadVertex blank{};
  blank.z = 0.5f;
  blank.col = 0xFFFFFFFF;
  vertices_.assign(size_t(rows_) * size_t(cols_), blank);
}

velaQuadVertex* velaWarpMesh::Vertex(int col, int row) {
  // The non-const overload reuses the const one's bounds check.
  return const_cast<velaQuadVertex*>(static_cast<const velaWarpMesh*>(this)->Vertex(col, row));
}

const velaQuadVertex* velaWarpMesh::Vertex(int col, int row) const {
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return nullptr;
  return &vertices_[size_t(col) + size_t(row) * size_t(cols_)];
}

void velaWarpMesh::SetTextureRect(float x, float y, float w, float h) {
  float surfaceWidth = w, surfaceHeight = h;
  if (quad_.tex) {
    // With a texture, the pixel rectangle is divided by the texture's reported size; without one,
    // by the rectangle's own size, so coordinates then span 0 to 1.
    surfaceWidth = float(vela_->Texture_Width(quad_.tex, false));
    surfaceHeight = float(vela_->Texture_Height(quad_.tex, false));
  }
  // A single column or row has no cells: its size stays 0 rather than w / 0.
  cellWidth_ = cols_ > 1 ? w / float(cols_ - 1) : 0.0f;
  cellHeight_ = rows_ > 1 ? h / float(rows_ - 1) : 0.0f;
  for (int i = 0; i < rows_; ++i) {
    for (int j = 0; j < cols_; ++j) {
      velaQuadVertex& v = *Vertex(j, i);
      // For x = 32, w = 64, three columns and a 128-wide texture: cellWidth_ is 32 and tx is 0.25,
      // 0.5, 0.75.
      v.tx = surfaceWidth != 0.0f ? (x + cellWidth_ * j) / surfaceWidth : 0.0f;
      v.ty = surfaceHeight != 0.0f ? (y + cellHeight_ * i) / surfaceHeight : 0.0f;
      // Positions are in pixels relative to the mesh's top-left corner.
      v.x = cellWidth_ * j;
      v.y = cellHeight_ * i;
    }
  }
}

void velaWarpMesh::Clear(uint32_t color, float z) {
  for (int i = 0; i < rows_; ++i) {
    for (int j = 0; j < cols_; ++j) {
      velaQuadVertex& v = *Vertex(j, i);
      // Positions are rebuilt from the current cell size, discarding every displacement.
      v.x = cellWidth_ * j;
      v.y = cellHeight_ * i;
      v.col = color;
      v.z = z;
    }
  }
}

void velaWarpMesh::SetZ(int col, int row, float z) {
  if (velaQuadVertex* v = Vertex(col, row)) v->z = z;
}

float velaWarpMesh::GetZ(int col, int row) const {
  const velaQuadVertex* v = Vertex(col, row);
  return v ? v->z : 0.0f;
}

void velaWarpMesh::SetColor(int col, int row, uint32_t color) {
  if (velaQuadVertex* v = Vertex(col, row)) v->col = color;
}

uint32_t velaWarpMesh::GetColor(int col, int row) const {
  const velaQuadVertex* v = Vertex(col, row);
  return v ? v->col : 0;
}

bool velaWarpMesh::Origin(int col, int row, int reference, float* x, float* y) const {
  switch (reference) {
    case WARP_NODE:
      *x = cellWidth_ * col;
      *y = cellHeight_ * row;
      return true;
    case WARP_TOPLEFT:
      *x = *y = 0.0f;
      return true;
    case WARP_CENTER:
      *x = (cols_ - 1) * cellWidth_ * 0.5f;
      *y = (rows_ - 1) * cellHeight_ * 0.5f;
      return true;
    default:
      *x = *y = 0.0f;
      return false;
  }
}

void velaWarpMesh::SetDisplacement(int col, int row, float dx, float dy, int reference) {
  velaQuadVertex* v = Vertex(col, row);
  if (!v) return;
  float originX, originY;
  // Origin's result is ignored: an unknown reference leaves the origin at 0, the top-left corner.
  Origin(col, row, reference, &originX, &originY);
  v->x = dx + originX;
  v->y = dy + originY;
}

void velaWarpMesh::GetDisplacement(int col, int row, float* dx, float* dy, int reference) const {
  const velaQuadVertex* v = Vertex(col, row);
  float originX, originY;
  if (!v || !Origin(col, row, reference, &originX, &originY)) return;
  *dx = v->x - originX;
  *dy = v->y - originY;
}

void velaWarpMesh::Render(float x, float y) {
  // A mesh of n rows has n - 1 rows of cells, so a single row or column draws nothing.
  for (int i = 0; i < rows_ - 1; ++i) {
    for (int j = 0; j < cols_ - 1; ++j) {
      // Corners go top-left, top-right, bottom-right, bottom-left, matching the quad's vertex
      // order.
      const velaQuadVertex* corners[4] = {Vertex(j, i), Vertex(j + 1, i), Vertex(j + 1, i + 1), Vertex(j, i + 1)};
      for (int k = 0; k < 4; ++k) {
        // The vertex is copied, so the stored grid keeps its mesh-relative positions.
        quad_.v[k] = *corners[k];
        quad_.v[k].x += x;
        quad_.v[k].y += y;
      }
      vela_->Gfx_DrawQuad(&quad_);
    }
  }
}
