/*
 * Builds the renderer's matrices as 16 floats in row order, with the translation in elements 12 to
 * 14 as row vectors need. OrthoOffCenter over 0..800 scales x by 2/800 and offsets it by -1, so x
 * 0 and x 800 map to -1 and 1.
 */
#include "engine/Render/velaMatrix.h"

#include <cmath>

namespace velaMatrix {

Matrix4 Identity() { return Scaling(1.0f, 1.0f, 1.0f); }

Matrix4 Scaling(float x, float y, float z) { return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}; }

Matrix4 Translation(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

Matrix4 RotationZ(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix4 OrthoOffCenter(float left, float right, float bottom, float top, float zNear, float zFar) {
  const float width = right - left;
  const float height = top - bottom;
  const float depth = zFar - zNear;
  return {2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, 1.0f / depth, 0,
          (left + right) / (left - right), (top + bottom) / (bottom - top), zNear / (zNear - zFar), 1};
}

}  // namespace velaMatrix
