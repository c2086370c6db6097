// Row-vector, left-handed matrix, vector and quaternion operations with the D3DX meanings.
#include "core/math3d.h"

#include <cmath>

namespace trevox {

// Supplies the matrix, vector and quaternion arithmetic for points held as row vectors. A point is
// multiplied from the left, so translation sits in row 3, and in MatrixMultiply(a, b) the effect
// of a comes first. The builders write only the elements they need and rely on a default Matrix
// being the identity for the rest. Angles are in radians.
float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }

Vec3 Normalize(Vec3 a) {
  float length = Length(a);
  // A zero vector, or one whose length is NaN, fails the test and gives the zero vector instead of
  // a division by zero. (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
  return length > 0 ? a * (1.0f / length) : Vec3{};
}

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
  Matrix out;
  // A row's four factors are read once, so the compiler can work a whole row of four columns at a time; each
  // element is still the sum of the same four products in the same order.
  for (int r = 0; r < 4; ++r) {
    const float a0 = a.m[r][0], a1 = a.m[r][1], a2 = a.m[r][2], a3 = a.m[r][3];
    for (int c = 0; c < 4; ++c) out.m[r][c] = a0 * b.m[0][c] + a1 * b.m[1][c] + a2 * b.m[2][c] + a3 * b.m[3][c];
  }
  return out;
}

Matrix MatrixPlacement(float x, float y, float z) {
  // Each element of the product adds zero products to a 1, a 0 or the translation itself; with finite factors
  // the zero products are zeros, which leave every element alone but a -0, which adding +0 turns to +0.
  if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z))
    return MatrixTranslation(x + 0.0f, y + 0.0f, z + 0.0f);
  // Zero times an infinity or a NaN is NaN, which spreads to other elements, so these inputs need
  // the full product to give the same result.
  return MatrixIdentity() * MatrixTranslation(x, y, z);
}

Matrix MatrixScaling(float x, float y, float z) {
  Matrix out;
  out.m[0][0] = x;
  out.m[1][1] = y;
  out.m[2][2] = z;
  return out;
}

// A quarter turn takes (0, 1, 0) to (0, 0, 1): row 1 is then (0, 0, 1).
Matrix MatrixRotationX(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  Matrix out;
  SetRow(out, 1, 0, c, s, 0);
  SetRow(out, 2, 0, -s, c, 0);
  return out;
}

// The sines have the opposite signs to those about X and Z: a quarter turn takes (1, 0, 0) to (0,
// 0, -1).
Matrix MatrixRotationY(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  Matrix out;
  SetRow(out, 0, c, 0, -s, 0);
  SetRow(out, 2, s, 0, c, 0);
  return out;
}

Matrix MatrixRotationZ(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  Matrix out;
  SetRow(out, 0, c, s, 0, 0);
  SetRow(out, 1, -s, c, 0, 0);
  return out;
}

// The axis may have any length but must not be zero, since a zero axis has no direction to turn
// about. With the axis (0, 0, 1) the elements reduce to those of MatrixRotationZ.
Matrix MatrixRotationAxis(Vec3 axis, float angle) {
  Vec3 v = Normalize(axis);
  float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  Matrix out;
  out.m[0][0] = t * v.x * v.x + c;
  out.m[0][1] = t * v.x * v.y + s * v.z;
  out.m[0][2] = t * v.x * v.z - s * v.y;
  out.m[1][0] = t * v.x * v.y - s * v.z;
  out.m[1][1] = t * v.y * v.y + c;
  out.m[1][2] = t * v.y * v.z + s * v.x;
  out.m[2][0] = t * v.x * v.z + s * v.y;
  out.m[2][1] = t * v.y * v.z - s * v.x;
  out.m[2][2] = t * v.z * v.z + c;
  return out;
}

// Expects a unit quaternion; the formula does not divide by the length. (0, 0, 0.7071, 0.7071)
// gives about 0 at [0][0] and 1 at [0][1], a quarter turn about Z.
Matrix MatrixRotationQuaternion(Quaternion q) {
  Matrix out;
  out.m[0][0] = 1 - 2 * (q.y * q.y + q.z * q.z);
  out.m[0][1] = 2 * (q.x * q.y + q.z * q.w);
  out.m[0][2] = 2 * (q.x * q.z - q.y * q.w);
  out.m[1][0] = 2 * (q.x * q.y - q.z * q.w);
  out.m[1][1] = 1 - 2 * (q.x * q.x + q.z * q.z);
  out.m[1][2] = 2 * (q.y * q.z + q.x * q.w);
  out.m[2][0] = 2 * (q.x * q.z + q.y * q.w);
  out.m[2][1] = 2 * (q.y * q.z - q.x * q.w);
  out.m[2][2] = 1 - 2 * (q.x * q.x + q.y * q.y);
  return out;
}

Matrix MatrixLookAtLH(Vec3 eye, Vec3 at, Vec3 up) {
  Vec3 zAxis = Normalize(at - eye);
  // up must not be parallel to the viewing direction, or the cross product vanishes and the x and
  // y axes with it.
  Vec3 xAxis = Normalize(Cross(up, zAxis));
  // Already of unit length, being the cross product of two perpendicular unit vectors.
  Vec3 yAxis = Cross(zAxis, xAxis);
  Matrix out;
  Vec3 axes[3] = {xAxis, yAxis, zAxis};
  for (int c = 0; c < 3; ++c) {
    out.m[0][c] = axes[c].x;
    out.m[1][c] = axes[c].y;
    out.m[2][c] = axes[c].z;
    // The axes stand in columns, which undoes the camera's rotation, and this row moves the eye to
    // the origin. With the eye at (0, 0, -5) looking at the origin, [3][2] is 5, so the origin
    // lies at depth 5.
    out.m[3][c] = -Dot(axes[c], eye);
  }
  return out;
}

Matrix MatrixOrthoLH(float width, float height, float zNear, float zFar) {
  Matrix out;
  out.m[0][0] = 2 / width;
  out.m[1][1] = 2 / height;
  // Maps zNear to 0 and zFar to 1. For 1 and 101 the scale is 0.01 and the offset -0.01.
  out.m[2][2] = 1 / (zFar - zNear);
  out.m[3][2] = zNear / (zNear - zFar);
  return out;
}

Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
  float yScale = 1 / std::tan(fovY / 2);
  Matrix out;
  out.m[0][0] = yScale / aspect;
  out.m[1][1] = yScale;
  out.m[2][2] = zFar / (zFar - zNear);
  // Copies the view depth into w, by which TransformCoord later divides. With planes 1 and 101,
  // depth 101 gives z = 1.01 * 101 - 1.01 = 101, and 101 / 101 = 1; depth 1 gives 0.
  out.m[2][3] = 1;
  out.m[3][2] = -zNear * zFar / (zFar - zNear);
  // Clears the identity's 1, which would otherwise make w the depth plus one.
  out.m[3][3] = 0;
  return out;
}

Matrix MatrixTranspose(const Matrix& a) {
  Matrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = a.m[c][r];
  return out;
}

bool MatrixInverse(const Matrix& a, Matrix* out) {
  // Cofactors by 2x2 sub-determinants of the upper and lower row pairs, in double for headroom.
  const float(&m)[4][4] = a.m;
  double s0 = double(m[0][0]) * m[1][1] - double(m[1][0]) * m[0][1];
  double s1 = double(m[0][0]) * m[1][2] - double(m[1][0]) * m[0][2];
  double s2 = double(m[0][0]) * m[1][3] - double(m[1][0]) * m[0][3];
  double s3 = double(m[0][1]) * m[1][2] - double(m[1][1]) * m[0][2];
  double s4 = double(m[0][1]) * m[1][3] - double(m[1][1]) * m[0][3];
  double s5 = double(m[0][2]) * m[1][3] - double(m[1][2]) * m[0][3];
  double c5 = double(m[2][2]) * m[3][3] - double(m[3][2]) * m[2][3];
  double c4 = double(m[2][1]) * m[3][3] - double(m[3][1]) * m[2][3];
  double c3 = double(m[2][1]) * m[3][2] - double(m[3][1]) * m[2][2];
  double c2 = double(m[2][0]) * m[3][3] - double(m[3][0]) * m[2][3];
  double c1 = double(m[2][0]) * m[3][2] - double(m[3][0]) * m[2][2];
  double c0 = double(m[2][0]) * m[3][1] - double(m[3][0]) * m[2][1];
  double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Only an exactly zero or non-finite determinant is refused, and *out is then left untouched. A
  // nearly singular matrix is still inverted, with large elements.
  if (det == 0 || !std::isfinite(det)) return false;
  double inv = 1 / det;
  // With a null out the call only tests whether an inverse exists.
  if (!out) return true;
  // Every element is computed here before the first is stored, so out may point to a itself.
  double r[4][4];
  r[0][0] = (m[1][1] * c5 - m[1][2] * c4 + m[1][3] * c3) * inv;
  r[0][1] = (-m[0][1] * c5 + m[0][2] * c4 - m[0][3] * c3) * inv;
  r[0][2] = (m[3][1] * s5 - m[3][2] * s4 + m[3][3] * s3) * inv;
  r[0][3] = (-m[2][1] * s5 + m[2][2] * s4 - m[2][3] * s3) * inv;
  r[1][0] = (-m[1][0] * c5 + m[1][2] * c2 - m[1][3] * c1) * inv;
  r[1][1] = (m[0][0] * c5 - m[0][2] * c2 + m[0][3] * c1) * inv;
  r[1][2] = (-m[3][0] * s5 + m[3][2] * s2 - m[3][3] * s1) * inv;
  r[1][3] = (m[2][0] * s5 - m[2][2] * s2 + m[2][3] * s1) * inv;
  r[2][0] = (m[1][0] * c4 - m[1][1] * c2 + m[1][3] * c0) * inv;
  r[2][1] = (-m[0][0] * c4 + m[0][1] * c2 - m[0][3] * c0) * inv;
  r[2][2] = (m[3][0] * s4 - m[3][1] * s2 + m[3][3] * s0) * inv;
  r[2][3] = (-m[2][0] * s4 + m[2][1] * s2 - m[2][3] * s0) * inv;
  r[3][0] = (-m[1][0] * c3 + m[1][1] * c1 - m[1][2] * c0) * inv;
  r[3][1] = (m[0][0] * c3 - m[0][1] * c1 + m[0][2] * c0) * inv;
  r[3][2] = (-m[3][0] * s3 + m[3][1] * s1 - m[3][2] * s0) * inv;
  r[3][3] = (m[2][0] * s3 - m[2][1] * s1 + m[2][2] * s0) * inv;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out->m[i][j] = static_cast<float>(r[i][j]);
  return true;
}

// Treats p as a row with w = 1. The division changes nothing for rotations and translations, where
// w stays 1, but completes a perspective projection.
Vec3 TransformCoord(Vec3 p, const Matrix& m) {
  float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
  float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
  float z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
  float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
  // A point on the plane w = 0 has no projection; it is returned undivided rather than as infinities.
  if (w == 0) return {x, y, z};
  return {x / w, y / w, z / w};
}

// Row 3 is left out, so translation has no effect on a direction. The result is not brought back
// to unit length.
Vec3 TransformNormal(Vec3 n, const Matrix& m) {
  return {n.x * m.m[0][0] + n.y * m.m[1][0] + n.z * m.m[2][0], n.x * m.m[0][1] + n.y * m.m[1][1] + n.z * m.m[2][1],
          n.x * m.m[0][2] + n.y * m.m[1][2] + n.z * m.m[2][2]};
}

Quaternion QuaternionNormalize(Quaternion q) {
  float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Written as a negation so that a NaN length is caught along with zero; q then comes back
  // unchanged.
  if (!(length > 0)) return q;
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion QuaternionSlerp(Quaternion a, Quaternion b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same turn: go the short way round.
  float sign = 1;
  if (dot < 0) {
    dot = -dot;
    sign = -1;
  }
  float wa = 1 - t, wb = t;
  // Near-equal turns keep the linear weights: sin(theta) would be close to zero as a divisor, and
  // rounding could push dot above 1, where acos is NaN. At dot = 0 and t = 0.5, theta is a quarter
  // turn and both weights are 0.7071.
  if (dot < 0.9999f) {
    float theta = std::acos(dot);
    float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  // Flipping the weight of b stands in for negating b itself, matching the dot product negated
  // above.
  wb *= sign;
  return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

}  // namespace trevox
