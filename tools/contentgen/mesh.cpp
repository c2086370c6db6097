// The mesh builders: every primitive is closed, smooth-shaded and wound for counter-clockwise culling.
#include "contentgen/mesh.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {
// Builds meshes by appending vertices and triangles, so several primitives can share one Mesh. The
// grid-based builders note the vertex count as their base, send points through Emit, which applies
// the part's transform, and join neighbours with AddQuad. AddTriangle settles the winding from the
// vertex normals, so builders may list corners in either direction, but their normals must point
// outwards. Vertices have to exist before triangles refer to them. Positions are repeated where a
// texture seam or a hard edge needs different uvs or normals.
constexpr float kPi = 3.14159265358979f;
}

// Accepts a normal of any non-zero length. The returned index stays valid while the mesh grows,
// since vertices are appended at the end.
uint32_t Mesh::AddVertex(V3 p, V3 n, V2 uv) {
  positions.push_back(p);
  normals.push_back(Unit(n));
  uvs.push_back(uv);
  return static_cast<uint32_t>(positions.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t material) {
  // The cross product is perpendicular to the triangle and twice its area long, so one value
  // serves both the size test and the winding test.
  V3 face = Cross(positions[b] - positions[a], positions[c] - positions[a]);
  if (Len(face) < 1e-12f) return;  // degenerate (poles, zero radii)
  V3 n = normals[a] + normals[b] + normals[c];
  // If the face points against its summed vertex normals, swapping two corners turns it round.
  if (Dot(face, n) < 0) std::swap(b, c);
  triangles.push_back({a, b, c});
  // Both lists must grow together: triangle t finds its material at the same index.
  triangleMaterial.push_back(material);
}

// Corners must go round the outline, as the quad is split along a-c. Where two corners coincide,
// the empty half is dropped and the other remains.
void Mesh::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t material) {
  AddTriangle(a, b, c, material);
  AddTriangle(a, c, d, material);
}

namespace {

// Builders work in the part's own space; the transform is applied here, before the winding is
// decided, so the test sees the final positions.
uint32_t Emit(Mesh& mesh, const Part& part, V3 p, V3 n, V2 uv) {
  return mesh.AddVertex(TransformPoint(part.transform, p), TransformNormal(part.transform, n), uv);
}

// Grid coordinates across one axis of a rounded box: the rim bands get `segments` steps each.
std::vector<float> BoxAxis(float half, float radius, int segments) {
  std::vector<float> v;
  // Cosine spacing puts more lines near the outer edge. With half 3, radius 1 and 2 segments the
  // lines are -3, -2.71, -2, then 2, 2.71 and 3.
  for (int i = 0; i <= segments; ++i) v.push_back(-half + radius * (1 - std::cos(0.5f * kPi * i / segments)));
  for (int i = segments; i >= 0; --i) v.push_back(half - radius * (1 - std::cos(0.5f * kPi * i / segments)));
  // Collapse the two middle entries when the flat part has no width.
  if (v[segments] >= v[segments + 1]) v.erase(v.begin() + segments + 1);
  return v;
}

}  // namespace

void AddRoundedBox(Mesh& mesh, const Part& part, V3 half, float radius, int segments) {
  // A larger radius would make the inner box negative, so the shortest half side limits it.
  radius = std::min({radius, half.x, half.y, half.z});
  segments = std::max(1, segments);
  const V3 inner{half.x - radius, half.y - radius, half.z - radius};
  const std::vector<float> ax[3] = {BoxAxis(half.x, radius, segments), BoxAxis(half.y, radius, segments),
                                    BoxAxis(half.z, radius, segments)};
  auto place = [&](V3 q, V3& n) {
    // Finds the nearest point of the inner box and steps out from it by the radius, which rounds
    // edges and corners alike. With half 2 and radius 0.5, q = (2, 2, 0) has c = (1.5, 1.5, 0) and
    // lands at (1.85, 1.85, 0).
    V3 c{std::clamp(q.x, -inner.x, inner.x), std::clamp(q.y, -inner.y, inner.y), std::clamp(q.z, -inner.z, inner.z)};
    V3 d = q - c;
    n = Unit(d);
    return c + n * radius;
  };
  // Six faces: axis of the normal, sign; the other two axes span the grid.
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      const auto& us = ax[ua];
      const auto& vs = ax[va];
      // Faces share no vertices, but grid points on a common edge start from the same q, so
      // positions and normals agree and no crack or crease appears.
      uint32_t base = static_cast<uint32_t>(mesh.positions.size());
      for (size_t j = 0; j < vs.size(); ++j)
        for (size_t i = 0; i < us.size(); ++i) {
          float q[3];
          q[axis] = sign * (&half.x)[axis];
          q[ua] = us[i];
          q[va] = vs[j];
          V3 n;
          V3 p = place({q[0], q[1], q[2]}, n);
          // The picture is projected along z, with v = 0 at the top. The faces across x and y
          // therefore stretch the picture's border instead of showing it whole.
          V2 uv{(p.x + half.x) / (2 * half.x), (half.y - p.y) / (2 * half.y)};
          Emit(mesh, part, p, n, uv);
        }
      const uint32_t w = static_cast<uint32_t>(us.size());
      for (size_t j = 0; j + 1 < vs.size(); ++j)
        for (size_t i = 0; i + 1 < us.size(); ++i) {
          uint32_t a = base + static_cast<uint32_t>(j) * w + static_cast<uint32_t>(i);
          mesh.AddQuad(a, a + 1, a + 1 + w, a + w, part.material);
        }
    }
}

// Each face has four vertices of its own with one flat normal, 24 in total, which keeps the edges
// hard.
void AddBox(Mesh& mesh, const Part& part, V3 half) {
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      V3 n{0, 0, 0};
      (&n.x)[axis] = static_cast<float>(sign);
      uint32_t idx[4];
      // These signs walk round the face's outline, the corner order AddQuad expects.
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        V3 p{0, 0, 0};
        (&p.x)[axis] = sign * (&half.x)[axis];
        (&p.x)[ua] = su[k] * (&half.x)[ua];
        (&p.x)[va] = sv[k] * (&half.x)[va];
        idx[k] = Emit(mesh, part, p, n, {(p.x / half.x + 1) * 0.5f, (1 - p.y / half.y) * 0.5f});
      }
      mesh.AddQuad(idx[0], idx[1], idx[2], idx[3], part.material);
    }
}

void AddSphere(Mesh& mesh, const Part& part, float radius, int slices, int stacks) {
  uint32_t base = static_cast<uint32_t>(mesh.positions.size());
  for (int j = 0; j <= stacks; ++j) {
    float phi = kPi * j / stacks;
    // The loop includes i == slices, which repeats the first column's position with u = 1. Without
    // it the last strip would run the texture backwards to u = 0.
    for (int i = 0; i <= slices; ++i) {
      float th = 2 * kPi * i / slices;
      // phi runs down from the top pole, where a whole row of vertices falls on one point and
      // keeps separate u values.
      V3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      Emit(mesh, part, n * radius, n, {static_cast<float>(i) / slices, static_cast<float>(j) / stacks});
    }
  }
  const uint32_t w = slices + 1;
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      uint32_t a = base + j * w + i;
      mesh.AddQuad(a, a + 1, a + 1 + w, a + w, part.material);
    }
}

void AddCylinder(Mesh& mesh, const Part& part, float radiusBottom, float radiusTop, float halfLength, int slices,
                 bool caps) {
  uint32_t base = static_cast<uint32_t>(mesh.positions.size());
  // Tilts the normal to stay square to a tapering side. Radii 2 and 1 with halfLength 1 give 0.5,
  // and (1, 0.5) is perpendicular to the side's direction (-1, 2). halfLength must not be 0.
  const float slope = (radiusBottom - radiusTop) / (2 * halfLength);
  for (int j = 0; j < 2; ++j) {
    float y = j == 0 ? -halfLength : halfLength, r = j == 0 ? radiusBottom : radiusTop;
    for (int i = 0; i <= slices; ++i) {
      float th = 2 * kPi * i / slices;
      V3 n{std::cos(th), slope, std::sin(th)};
      Emit(mesh, part, {r * std::cos(th), y, r * std::sin(th)}, n, {static_cast<float>(i) / slices, 1.0f - j});
    }
  }
  const uint32_t w = slices + 1;
  for (int i = 0; i < slices; ++i) mesh.AddQuad(base + i, base + i + 1, base + w + i + 1, base + w + i, part.material);
  if (!caps) return;
  for (int j = 0; j < 2; ++j) {
    float y = j == 0 ? -halfLength : halfLength, r = j == 0 ? radiusBottom : radiusTop;
    // The pointed end of a cone has no disc to close.
    if (r <= 0) continue;
    V3 n{0, j == 0 ? -1.0f : 1.0f, 0};
    // The caps get new vertices because their normals point along y, while the rim's existing ones
    // point outwards.
    uint32_t centre = Emit(mesh, part, {0, y, 0}, n, {0.5f, 0.5f});
    uint32_t ring = static_cast<uint32_t>(mesh.positions.size());
    for (int i = 0; i <= slices; ++i) {
      float th = 2 * kPi * i / slices;
      Emit(mesh, part, {r * std::cos(th), y, r * std::sin(th)}, n,
           {0.5f + 0.5f * std::cos(th), 0.5f + 0.5f * std::sin(th)});
    }
    for (int i = 0; i < slices; ++i) mesh.AddTriangle(centre, ring + i, ring + i + 1, part.material);
  }
}

void AddCapsule(Mesh& mesh, const Part& part, float radius, float halfLength, int slices, int rings) {
  // Profile along x: a hemisphere, the straight part, the other hemisphere; every ring goes around x.
  struct Ring {
    float x, r, nx;
  };
  std::vector<Ring> profile;
  for (int k = 0; k <= rings; ++k) {
    float a = 0.5f * kPi * k / rings;  // 0 at the left tip
    profile.push_back({-halfLength - radius * std::cos(a), radius * std::sin(a), -std::cos(a)});
  }
  for (int k = rings; k >= 0; --k) {
    // Runs backwards from the equator to the right tip, so x increases along the whole profile.
    // The straight part is the single strip between the two equator rings.
    float a = 0.5f * kPi * k / rings;
    profile.push_back({halfLength + radius * std::cos(a), radius * std::sin(a), std::cos(a)});
  }
  uint32_t base = static_cast<uint32_t>(mesh.positions.size());
  const float total = 2 * (halfLength + radius);
  for (const Ring& ring : profile)
    for (int i = 0; i <= slices; ++i) {
      float th = 2 * kPi * i / slices;
      // The share of the unit normal pointing away from the axis. Rounding could make the
      // difference slightly negative, which the max keeps out of the square root.
      float s = std::sqrt(std::max(0.0f, 1 - ring.nx * ring.nx));
      V3 n{ring.nx, s * std::cos(th), s * std::sin(th)};
      Emit(mesh, part, {ring.x, ring.r * std::cos(th), ring.r * std::sin(th)}, n,
           {(ring.x + halfLength + radius) / total, static_cast<float>(i) / slices});
    }
  const uint32_t w = slices + 1;
  for (size_t j = 0; j + 1 < profile.size(); ++j)
    for (int i = 0; i < slices; ++i) {
      uint32_t a = base + static_cast<uint32_t>(j) * w + i;
      mesh.AddQuad(a, a + 1, a + 1 + w, a + w, part.material);
    }
}

// A single-sided sheet facing -z: seen from behind it is culled. v0 belongs to the top edge, and
// passing u0 greater than u1 mirrors the picture.
void AddPlate(Mesh& mesh, const Part& part, float halfW, float halfH, float u0, float v0, float u1, float v1) {
  V3 n{0, 0, -1};
  uint32_t a = Emit(mesh, part, {-halfW, halfH, 0}, n, {u0, v0});
  uint32_t b = Emit(mesh, part, {halfW, halfH, 0}, n, {u1, v0});
  uint32_t c = Emit(mesh, part, {halfW, -halfH, 0}, n, {u1, v1});
  uint32_t d = Emit(mesh, part, {-halfW, -halfH, 0}, n, {u0, v1});
  mesh.AddQuad(a, b, c, d, part.material);
}

void AddTorus(Mesh& mesh, const Part& part, float majorRadius, float minorRadius, int majorSegments,
              int minorSegments) {
  uint32_t base = static_cast<uint32_t>(mesh.positions.size());
  for (int j = 0; j <= majorSegments; ++j) {
    float a = 2 * kPi * j / majorSegments;
    // Points from the centre to the middle of the tube; the ring lies in the xy plane, with its
    // hole along z.
    V3 dir{std::cos(a), std::sin(a), 0};
    for (int i = 0; i <= minorSegments; ++i) {
      float b = 2 * kPi * i / minorSegments;
      // The tube's cross-section is spanned by dir and z, so b = 0 is the outermost point, at
      // majorRadius + minorRadius.
      V3 n = dir * std::cos(b) + V3{0, 0, std::sin(b)};
      Emit(mesh, part, dir * majorRadius + n * minorRadius, n,
           {static_cast<float>(j) / majorSegments, static_cast<float>(i) / minorSegments});
    }
  }
  const uint32_t w = minorSegments + 1;
  for (int j = 0; j < majorSegments; ++j)
    for (int i = 0; i < minorSegments; ++i) {
      uint32_t a = base + j * w + i;
      mesh.AddQuad(a, a + 1, a + 1 + w, a + w, part.material);
    }
}

// Works on the vertices from firstVertex to the end, so note the vertex count before adding a
// primitive and deform it before adding the next. Triangles are not rewound afterwards, so f has
// to keep the normals on the same side of their faces.
void Deform(Mesh& mesh, uint32_t firstVertex, const std::function<void(V3& p, V3& n)>& f) {
  for (size_t i = firstVertex; i < mesh.positions.size(); ++i) {
    f(mesh.positions[i], mesh.normals[i]);
    mesh.normals[i] = Unit(mesh.normals[i]);
  }
}

}  // namespace contentgen
