/*
 * Multiplies row-major 4x4 matrices: entry (row, col) sums a's row times b's column, so v x (a x
 * b) applies a, then b.
 */
#include "platform/Matrix4.h"

namespace platform {

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 r{};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[row * 4 + k] * b[k * 4 + col];
      r[row * 4 + col] = sum;
    }
  return r;
}

}  // namespace platform
