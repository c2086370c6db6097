// Matrix helpers of the OpenGL device.
#include "platform/gl/gl_math.h"

#include <cmath>

namespace trevox::glmath {

// The result is built in its own matrix, so it may be assigned back to either operand.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

Matrix NormalMatrix(const Matrix& m) {
  const auto& a = m.m;
  // Cofactors of the upper 3x3; the inverse transpose is cofactor / determinant.
  float c[3][3] = {
      {a[1][1] * a[2][2] - a[1][2] * a[2][1], a[1][2] * a[2][0] - a[1][0] * a[2][2],
       a[1][0] * a[2][1] - a[1][1] * a[2][0]},
      {a[0][2] * a[2][1] - a[0][1] * a[2][2], a[0][0] * a[2][2] - a[0][2] * a[2][0],
       a[0][1] * a[2][0] - a[0][0] * a[2][1]},
      {a[0][1] * a[1][2] - a[0][2] * a[1][1], a[0][2] * a[1][0] - a[0][0] * a[1][2],
       a[0][0] * a[1][1] - a[0][1] * a[1][0]},
  };
  // Expanding along the first row reuses the cofactors already computed. A scale of (2, 1, 1) has
  // determinant 2 and cofactors (1, 2, 2) on the diagonal, giving (0.5, 1, 1).
  float det = a[0][0] * c[0][0] + a[0][1] * c[0][1] + a[0][2] * c[0][2];
  Matrix r;
  // The limit also catches very small scales: a uniform 1e-7 has a determinant near 1e-21 and is
  // returned unscaled.
  if (std::fabs(det) < 1e-20f) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.m[i][j] = a[i][j];
    return r;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = c[i][j] / det;
  return r;
}

Vec3 TransformDirection(Vec3 v, const Matrix& m) {
  // The translation in row 3 is left out, and the result keeps any scale of the matrix.
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

Vec3 NormalizeOrZero(Vec3 v) {
  float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Squares of tiny components can underflow to 0, so such vectors end here too instead of
  // dividing by zero.
  if (len <= 0.0f) return {};
  return {v.x / len, v.y / len, v.z / len};
}

}  // namespace trevox::glmath
