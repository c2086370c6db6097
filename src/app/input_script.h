// Input scripts for headless runs: timed key, mouse, gamepad, typed text, screenshot and quit events, one a line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trevox {

struct ScriptEvent {
  enum class Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Screenshot, Quit, PadButton, PadAxis, Text };
  uint64_t frame = 0;
  Kind kind = Kind::Quit;
  int key = 0;           // virtual-key code
  float x = 0, y = 0;    // fractions of the client area; x is also a pad axis value (-1 ... 1)
  int padControl = 0;    // PadButton or PadAxis
  bool down = false;     // pad button
  bool right = false;    // mouse button
  std::string file;      // screenshot
  std::string text;      // typed text, UTF-8, never empty
};

// The Windows virtual-key code of a name ("VK_LEFT", "VK_F1", "A", "7"); -1 when unknown.
int VirtualKeyFromName(std::string_view name);

// Events in file order; false with "line N: why" for the first malformed line.
bool ParseInputScript(std::string_view text, std::vector<ScriptEvent>* out, std::string* error);

}  // namespace trevox
