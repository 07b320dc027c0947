// The 4x4 matrices of the renderer, row-major for row vectors (v' = v x M), as the graphics device
// takes them.
#pragma once

#include "platform/GraphicsDevice.h"

namespace velaMatrix {

using platform::Matrix4;

Matrix4 Identity();
Matrix4 Scaling(float x, float y, float z);
Matrix4 Translation(float x, float y, float z);
// Rotation about z by angle radians (x turns towards y).
Matrix4 RotationZ(float angle);
// Maps left..right, bottom..top, near..far onto -1..1, -1..1, 0..1.
Matrix4 OrthoOffCenter(float left, float right, float bottom, float top, float zNear, float zFar);
using platform::Multiply;

}  // namespace velaMatrix
