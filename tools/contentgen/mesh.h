// Mesh building blocks for the game's models: rounded boxes, spheres, cylinders, capsules, plates.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "contentgen/vecmath.h"

namespace contentgen {

struct Material {
  Rgb diffuse{0.8f, 0.8f, 0.8f};
  float alpha = 1.0f;  // drawn with source-alpha blending, so 1 is opaque
  float power = 32.0f;
  Rgb specular{0.6f, 0.6f, 0.6f};
  Rgb emissive{0, 0, 0};
  std::string texture;  // file name next to the model, or empty
};

struct Skin {
  std::string bone;  // the frame that moves these vertices
  std::vector<uint32_t> vertices;
  std::vector<float> weights;
  M4 offset;  // model space to bone space
};

struct Mesh {
  std::string name;
  std::vector<V3> positions, normals;
  std::vector<V2> uvs;
  std::vector<std::array<uint32_t, 3>> triangles;
  std::vector<uint32_t> triangleMaterial;
  std::vector<Material> materials;
  std::vector<Skin> skins;
  int maxWeightsPerVertex = 0, maxWeightsPerFace = 0;

  uint32_t AddMaterial(const Material& m) {
    materials.push_back(m);
    return static_cast<uint32_t>(materials.size() - 1);
  }
  uint32_t AddVertex(V3 p, V3 n, V2 uv);
  // Adds a triangle wound so that its front faces the way its vertex normals point (clockwise seen from the
  // front, the convention of left-handed scenes with counter-clockwise culling).
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t material);
  void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t material);  // a b c d around the rim
};

// How a part is placed: the transform applies to positions and normals; uv mapping is planar in the part's
// own space over `uvExtent` (x to u, -y to v), unless noted.
struct Part {
  M4 transform;
  uint32_t material = 0;
};

// A box of half extents `half` with every edge rounded by `radius` in `segments` steps per face (two faces
// share each rounded edge); the front (-z) face maps the whole texture.
void AddRoundedBox(Mesh& mesh, const Part& part, V3 half, float radius, int segments);
// A plain box with flat faces (12 triangles), for ribs, fins and barrels.
void AddBox(Mesh& mesh, const Part& part, V3 half);
void AddSphere(Mesh& mesh, const Part& part, float radius, int slices, int stacks);
// Along y from -halfLength to +halfLength; radii may differ at the two ends (a cone when one is 0).
void AddCylinder(Mesh& mesh, const Part& part, float radiusBottom, float radiusTop, float halfLength, int slices,
                 bool caps);
// Along x: a cylinder of half length `halfLength` closed by hemispheres of `radius`.
void AddCapsule(Mesh& mesh, const Part& part, float radius, float halfLength, int slices, int rings);
// A flat rectangle facing -z (towards the viewer) with the texture rectangle u0 v0 .. u1 v1.
void AddPlate(Mesh& mesh, const Part& part, float halfW, float halfH, float u0, float v0, float u1, float v1);
// A ring lying in the x-y plane (a torus), around z.
void AddTorus(Mesh& mesh, const Part& part, float majorRadius, float minorRadius, int majorSegments,
              int minorSegments);

// Moves the vertices added since `firstVertex` through f (position and normal), for tapers and bends.
void Deform(Mesh& mesh, uint32_t firstVertex, const std::function<void(V3& p, V3& n)>& f);

}  // namespace contentgen
