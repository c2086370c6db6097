// Building the palette from the grammar's tables and the models the game has.
#include "editor/editor_palette.h"

namespace trevox::editor {

// Lists what can be placed: for each brick kind a plain entry and the looks 1 to 9 that qualify,
// then the robot kinds. A look needs every model it names; without a catalog, only Usual, Hard and
// Bomb get numbered looks.
std::vector<PaletteEntry> MakePalette(const levels::ModelCatalog* models, int level) {
  std::vector<PaletteEntry> palette;
  for (const std::string& kind : levels::BrickKinds()) {
    palette.push_back({false, kind, ""});
    for (int v = 1; v <= 9; ++v) {
      std::string variant = std::to_string(v);
      bool all = true;
      for (const std::string& model : levels::BrickModels(kind, variant))
        all = all && (models ? models->Has(level, model) : (kind == "Usual" || kind == "Hard" || kind == "Bomb"));
      if (all) palette.push_back({false, kind, variant});
    }
  }
  for (const std::string& kind : levels::RobotKinds()) palette.push_back({true, kind, ""});
  return palette;
}

std::vector<std::string> RobotLooks(const std::string& kind) {
  // Tested first, because back() needs a non-empty string.
  if (kind.empty()) return {"s"};
  if (kind.back() == 'b') return {"b", "c"};
  return {"s", "a"};
}

}  // namespace trevox::editor
