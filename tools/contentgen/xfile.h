// The model description written to .X files, and the text ("xof 0302txt 0032") and binary ("xof 0302bin 0032")
// encoders of it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "contentgen/mesh.h"

namespace contentgen {

struct Frame {
  std::string name;
  M4 local;
  std::vector<Mesh> meshes;
  std::vector<Frame> children;
};

// Matrix keys (key type 4) for one frame; times in ticks.
struct Track {
  std::string frame;
  std::vector<std::pair<uint32_t, M4>> keys;
};

struct Model {
  std::vector<Frame> frames;  // top-level frames; the first mesh met depth-first is the model's hull
  std::string animationSet;   // empty: no animation
  std::vector<Track> tracks;
};

std::string EncodeXText(const Model& model);
std::vector<uint8_t> EncodeXBinary(const Model& model);

// The first mesh of the model, depth first (nullptr when none).
const Mesh* FirstMesh(const Model& model);

}  // namespace contentgen
