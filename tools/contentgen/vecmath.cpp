// Colour helpers and the matrix operations used to place parts of models.
#include "contentgen/vecmath.h"

namespace contentgen {

// Turns hue and packed hex values into colours, and builds, chains, applies and inverts the 4x4
// matrices that place model parts. Each builder starts from the identity that M4 defaults to and
// overwrites just the cells it needs, so results can be chained with operator*, where the left
// factor acts first. Points pick up the translation in row 3, normals do not.
Rgb Hsv(float h, float s, float v) {
  h = h - std::floor(h);
  float f = h * 6.0f;
  // Rounding can lift a tiny negative hue to exactly 1.0 after the wrap, making f 6; the modulo
  // sends it back to sector 0, red, like hue 0.
  int i = static_cast<int>(f) % 6;
  float fr = f - std::floor(f);
  float p = v * (1 - s), q = v * (1 - s * fr), t = v * (1 - s * (1 - fr));
  switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

Rgb Hex(unsigned rgb) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}

M4 operator*(const M4& a, const M4& b) {
  M4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

M4 Translate(V3 t) {
  M4 r;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

M4 Scale(V3 s) {
  M4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

M4 RotateX(float a) {
  M4 r;
  float c = std::cos(a), s = std::sin(a);
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

M4 RotateY(float a) {
  M4 r;
  float c = std::cos(a), s = std::sin(a);
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

M4 RotateZ(float a) {
  M4 r;
  float c = std::cos(a), s = std::sin(a);
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

V3 TransformPoint(const M4& m, V3 p) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

V3 TransformNormal(const M4& m, V3 n) {
  // Row 3 is left out because a direction must not move with the part. Unit removes any uniform
  // scale and returns a zero vector for a zero normal.
  return Unit({n.x * m.m[0][0] + n.y * m.m[1][0] + n.z * m.m[2][0],
               n.x * m.m[0][1] + n.y * m.m[1][1] + n.z * m.m[2][1],
               n.x * m.m[0][2] + n.y * m.m[1][2] + n.z * m.m[2][2]});
}

M4 Inverse(const M4& a) {
  // The upper 3x3 by its adjugate, then the translation row.
  const float(*m)[4] = a.m;
  float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
              m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
              m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  M4 r;
  // A matrix that flattens space has no inverse; the caller gets the identity, not an error.
  if (det == 0) return r;
  float id = 1.0f / det;
  r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * id;
  r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * id;
  r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * id;
  r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * id;
  r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * id;
  r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * id;
  r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * id;
  r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * id;
  r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * id;
  // Needs the finished 3x3 part: the new translation is the old one, negated and passed through
  // it. Scale 2 with x offset 4 gives 0.5 and -2.
  for (int j = 0; j < 3; ++j)
    r.m[3][j] = -(m[3][0] * r.m[0][j] + m[3][1] * r.m[1][j] + m[3][2] * r.m[2][j]);
  return r;
}

}  // namespace contentgen
