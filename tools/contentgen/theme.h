// The art direction in numbers: each stage's palette and the colours of the brick variants.
#pragma once

#include <cstdint>
#include <string>

#include "contentgen/vecmath.h"

namespace contentgen {

struct StageTheme {
  int stage;           // 1..3
  std::string folder;  // "Graphics/Mission1/" ...
  Rgb primary;         // the stage's brick and trim colour
  Rgb secondary;       // second accent (panel lights, nebula)
  Rgb deep;            // the darkest backdrop tone
  Rgb nebulaA, nebulaB;
  uint32_t seed;
};

const StageTheme& Stage(int stage);  // 1..3

// Brick variant colours: variant 0 (no digit) takes the stage's primary colour, 1..9 a fixed hue wheel so a
// variant digit means the same colour in every stage.
Rgb VariantColour(const StageTheme& theme, int variant);

// The common accent of the front end (menus, logo): an electric cyan, with a warm gold for highlights.
inline Rgb UiAccent() { return {0.25f, 0.85f, 1.0f}; }
inline Rgb UiGold() { return {1.0f, 0.78f, 0.28f}; }

}  // namespace contentgen
