// Every problem of a mission file, one a line: what the loader would skip, and levels that cannot play well.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "levels/mission_text.h"

namespace trevox::levels {

struct Problem {
  int line = 0;  // from 1
  std::string message;
};

// The model files a level can find: the common ones and those of its stage's theme. Without a catalog the
// models are not checked.
class ModelCatalog {
 public:
  virtual ~ModelCatalog() = default;
  virtual bool Has(int level, const std::string& modelFile) const = 0;
};

// Model files by folder: the common "Graphics/" ones and each stage's theme (levels 1-10 stage 1, ...). Names
// are compared in lower case, as the model registry finds them.
class FolderModelCatalog : public ModelCatalog {
 public:
  // Reads Graphics/*.x and Graphics/Mission1..3/*.x under gameFolder; false when there is no Graphics folder.
  bool Load(const std::string& gameFolder);
  void Add(int stage, const std::string& modelFile);  // stage 0: common to every theme
  bool Has(int level, const std::string& modelFile) const override;

 private:
  std::vector<std::string> stages_[4];
};

struct MissionCounts {
  int levels = 0, bricks = 0, robots = 0;
};

// The problems of a mission in line order.
std::vector<Problem> CheckMission(const MissionText& mission, const ModelCatalog* models);
MissionCounts CountMission(const MissionText& mission);

// --check-levels FILE: the problems on `out` as "FILE:LINE: message", then how many; or, when there are none, one
// summary line. Returns 0 without problems, 1 with, 2 when the file cannot be read.
int CheckLevelsCommand(const std::string& path, const ModelCatalog* models, std::FILE* out);

}  // namespace trevox::levels
