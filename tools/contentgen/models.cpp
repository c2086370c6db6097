// WriteModels: writes the catalogue, text .X for most files and the binary encoding for a few.
#include "contentgen/models.h"

#include <cstdio>

#include "contentgen/generators.h"
#include "contentgen/image.h"

namespace contentgen {

// Builds the whole model catalogue in memory, then encodes and writes it one file at a time. The
// group builders append their entries to one shared vector, with the frame and material helpers
// here as their building blocks, and each entry's binary flag picks its encoding.
Model SingleFrame(const std::string& frameName, std::vector<Mesh> meshes) {
  Model m;
  Frame f;
  f.name = frameName;
  f.meshes = std::move(meshes);
  m.frames.push_back(std::move(f));
  return m;
}

Material Glossy(Rgb colour, float emissive, const std::string& texture) {
  Material m;
  m.diffuse = colour * 0.9f;
  m.power = 40;
  m.specular = {0.75f, 0.75f, 0.75f};
  // The argument is a factor on the colour, not a colour itself: 0.25 on a channel of 0.8 gives
  // 0.2.
  m.emissive = colour * emissive;
  m.texture = texture;
  return m;
}

Material Glow(Rgb colour, float alpha) {
  Material m;
  m.diffuse = colour;
  m.alpha = alpha;
  m.power = 20;
  m.specular = {0.3f, 0.3f, 0.3f};
  m.emissive = colour * 0.85f;
  return m;
}

Material Metal(Rgb colour, const std::string& texture) {
  Material m;
  m.diffuse = colour * 0.7f;
  m.power = 80;
  m.specular = {0.95f, 0.95f, 1.0f};
  m.emissive = colour * 0.05f;
  m.texture = texture;
  return m;
}

std::vector<ModelFile> BuildAllModels() {
  std::vector<ModelFile> all;
  AddBallModels(all);
  AddDeviceModels(all);
  AddBonusModels(all);
  AddProjectileModels(all);
  AddRobotModels(all);
  for (int stage = 1; stage <= 3; ++stage) AddBrickModels(all, Stage(stage));
  return all;
}

bool WriteModels(const Options& options) {
  bool ok = true;
  for (const ModelFile& f : BuildAllModels()) {
    const std::string path = options.outDir + "/" + f.path;
    // The write stands to the left of && ok, so one failed file does not stop the later ones, yet
    // ok stays false after any failure.
    ok = (f.binary ? WriteBytes(path, EncodeXBinary(f.model)) : WriteText(path, EncodeXText(f.model))) && ok;
  }
  if (!ok) std::fprintf(stderr, "contentgen: some models could not be written\n");
  return ok;
}

}  // namespace contentgen
