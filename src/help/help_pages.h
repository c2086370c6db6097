// The help's pages: what each row shows (a model, a capsule or nothing) and its texts, in the current language.
#pragma once

#include <string>
#include <vector>

namespace trevox {

struct HelpRow {
  enum class Picture { None, Model, Capsule };
  Picture picture = Picture::None;
  std::string model;        // model file of the current theme, for Model and Capsule
  float scale = 1.0f;       // how much larger than in play the model is shown
  bool turning = false;     // turns about its upright axis, as it does in play
  bool upsideDown = false;  // turned over, as the inverted partial brick is
  std::string label;        // the thing's name, or a control's action
  std::string text;         // what it does, or the keys and buttons of the action
};

struct HelpPage {
  std::string heading;
  bool controls = false;  // action and keys side by side; otherwise a picture, the name and the effect below it
  std::vector<HelpRow> rows;
};

// Keyboard and mouse (with the keys as bound now), gamepad (from the pad's key table), every brick kind, every
// capsule and every robot kind.
std::vector<HelpPage> BuildHelpPages();

}  // namespace trevox
