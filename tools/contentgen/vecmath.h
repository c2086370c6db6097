// Small vector and matrix types for building content (row-vector convention, as the .X format stores matrices).
#pragma once

#include <cmath>

namespace contentgen {

struct V2 {
  float x = 0, y = 0;
};
struct V3 {
  float x = 0, y = 0, z = 0;
};
struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Len(V3 a) { return std::sqrt(Dot(a, a)); }
inline V3 Unit(V3 a) {
  float l = Len(a);
  return l > 0 ? a * (1.0f / l) : V3{0, 0, 0};
}

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a * (1 - t) + b * t; }
// A colour from hue (0..1), saturation and value.
Rgb Hsv(float h, float s, float v);
// 0xRRGGBB to a colour.
Rgb Hex(unsigned rgb);

// m[row][column]; a point transforms as (x, y, z, 1) x M, the translation in row 3.
struct M4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};
M4 operator*(const M4& a, const M4& b);  // a then b
M4 Translate(V3 t);
M4 Scale(V3 s);
M4 RotateX(float a);  // left-handed: positive turns y towards z
M4 RotateY(float a);
M4 RotateZ(float a);
V3 TransformPoint(const M4& m, V3 p);
V3 TransformNormal(const M4& m, V3 n);  // rotation and uniform scale only
M4 Inverse(const M4& m);                // affine matrices (rotation, scale, translation)

}  // namespace contentgen
