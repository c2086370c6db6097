// The editor's palette: every brick kind with each look the game's models offer, and the four robot kinds in
// their two sizes.
#pragma once

#include <string>
#include <vector>

#include "levels/level_check.h"

namespace trevox::editor {

struct PaletteEntry {
  bool robot = false;
  std::string kind;     // the level keyword ("Usual", "LifeSurprise", "RobotFires" ...)
  std::string variant;  // bricks: the look appended to the model names
  std::string Label() const { return variant.empty() ? kind : kind + " " + variant; }
};

// The entries for a level: a brick look is offered when all its models exist for that level's theme (every
// look when no models are known). The usual one-hit brick comes first.
std::vector<PaletteEntry> MakePalette(const levels::ModelCatalog* models, int level);

// The robot looks (name words) a kind can take: the small box "s" and "a", the large one "b" and "c", those that
// have a model first.
std::vector<std::string> RobotLooks(const std::string& kind);

}  // namespace trevox::editor
