// The catalogue of every model file of the game, built in memory so the writer, the tests and the preview
// sheet all see the same models.
#pragma once

#include <string>
#include <vector>

#include "contentgen/theme.h"
#include "contentgen/xfile.h"

namespace contentgen {

struct ModelFile {
  std::string path;  // relative to the game folder, e.g. "Graphics/ball.x"
  Model model;
  bool binary = false;
};

std::vector<ModelFile> BuildAllModels();

// Groups of the catalogue.
void AddBrickModels(std::vector<ModelFile>& out, const StageTheme& theme);
void AddDeviceModels(std::vector<ModelFile>& out);
void AddBallModels(std::vector<ModelFile>& out);
void AddBonusModels(std::vector<ModelFile>& out);
void AddProjectileModels(std::vector<ModelFile>& out);
void AddRobotModels(std::vector<ModelFile>& out);

// Brick model base names, each written plain; the kinds of VariantBrickKinds also with the digits 1..9 appended.
const std::vector<std::string>& BrickKinds();
const std::vector<std::string>& VariantBrickKinds();

// Robot name words the levels may use; each makes robot<name>.x, robot-fire<name>.x, robot-okr<name>.x and
// robot-bomb<name>.x.
const std::vector<std::string>& RobotNames();

// A model of one frame holding the given meshes (the first one is the hull).
Model SingleFrame(const std::string& frameName, std::vector<Mesh> meshes);

// Material shorthands.
Material Glossy(Rgb colour, float emissive = 0.08f, const std::string& texture = "");
Material Glow(Rgb colour, float alpha = 1.0f);
Material Metal(Rgb colour, const std::string& texture = "");

}  // namespace contentgen
