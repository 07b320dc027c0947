// A 4x4 float matrix, row-major for row vectors (v' = v x M), as the graphics device takes it.
#pragma once

#include <array>

namespace platform {

using Matrix4 = std::array<float, 16>;

// a then b.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);

}  // namespace platform
