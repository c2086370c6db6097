// Vectors, 4x4 matrices and quaternions in the row-vector convention (a point transforms as point x matrix).
#pragma once

#include <cstring>

namespace trevox {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
// Inline: the collision tests call them in their innermost loops.
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(Vec3 a);
Vec3 Normalize(Vec3 a);  // the zero vector stays zero

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
};

// m[row][column]; the translation sits in row 3.
struct Matrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

// Identity and translation are built inline: every object and every particle is placed with one at every frame.
inline Matrix MatrixIdentity() { return Matrix{}; }
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);  // a then b: p x (a x b)
inline Matrix operator*(const Matrix& a, const Matrix& b) { return MatrixMultiply(a, b); }
// Stores a row in one piece. Products and devices read a matrix by whole rows, often right after it is built,
// and a row read at once from separately stored parts waits for those stores to reach the cache.
inline void SetRow(Matrix& matrix, int row, float a, float b, float c, float d) {
  typedef float Row __attribute__((vector_size(16)));
  const Row values = {a, b, c, d};
  std::memcpy(matrix.m[row], &values, sizeof values);
}
inline Matrix MatrixTranslation(float x, float y, float z) {
  Matrix out;
  SetRow(out, 3, x, y, z, 1.0f);
  return out;
}
// MatrixIdentity() * MatrixTranslation(x, y, z), bit for bit, without the product when x, y and z are finite:
// the product then is the translation with -0 turned to +0. Most objects are placed with it at every frame.
Matrix MatrixPlacement(float x, float y, float z);
Matrix MatrixScaling(float x, float y, float z);
Matrix MatrixRotationX(float angle);  // radians, left-handed: positive turns y towards z
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
Matrix MatrixRotationAxis(Vec3 axis, float angle);
Matrix MatrixRotationQuaternion(Quaternion q);
Matrix MatrixLookAtLH(Vec3 eye, Vec3 at, Vec3 up);
Matrix MatrixOrthoLH(float width, float height, float zNear, float zFar);
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
Matrix MatrixTranspose(const Matrix& a);
bool MatrixInverse(const Matrix& a, Matrix* out);  // false when singular

Vec3 TransformCoord(Vec3 p, const Matrix& m);   // with the divide by w
Vec3 TransformNormal(Vec3 n, const Matrix& m);  // the upper 3x3 only

Quaternion QuaternionSlerp(Quaternion a, Quaternion b, float t);
Quaternion QuaternionNormalize(Quaternion q);

}  // namespace trevox
