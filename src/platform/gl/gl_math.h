// The few matrix operations the device needs to feed its shader, kept here so the device stands on its own.
#pragma once

#include "core/math3d.h"

namespace trevox::glmath {

Matrix Multiply(const Matrix& a, const Matrix& b);  // row vectors: p x a x b
// The matrix that carries normals along with `m`: the inverse transpose of its upper 3x3 (row-vector form);
// a singular matrix gives its own upper 3x3 so that lighting degrades instead of going to NaN.
Matrix NormalMatrix(const Matrix& m);
Vec3 TransformDirection(Vec3 v, const Matrix& m);  // upper 3x3 only
Vec3 NormalizeOrZero(Vec3 v);

}  // namespace trevox::glmath
