// Stage palettes: stage 1 cool blue and cyan, stage 2 warm amber and orange, stage 3 violet and green.
#include "contentgen/theme.h"

namespace contentgen {

const StageTheme& Stage(int stage) {
  static const StageTheme kStages[3] = {
      {1, "Graphics/Mission1/", {0.15f, 0.70f, 1.00f}, {0.30f, 1.00f, 0.95f}, {0.01f, 0.02f, 0.06f},
       {0.05f, 0.22f, 0.55f}, {0.02f, 0.55f, 0.70f}, 1101},
      {2, "Graphics/Mission2/", {1.00f, 0.58f, 0.12f}, {1.00f, 0.85f, 0.35f}, {0.05f, 0.015f, 0.01f},
       {0.55f, 0.18f, 0.04f}, {0.75f, 0.45f, 0.08f}, 2202},
      {3, "Graphics/Mission3/", {0.62f, 0.30f, 1.00f}, {0.35f, 1.00f, 0.55f}, {0.025f, 0.01f, 0.05f},
       {0.35f, 0.08f, 0.55f}, {0.08f, 0.50f, 0.30f}, 3303},
  };
  if (stage < 1) stage = 1;
  if (stage > 3) stage = 3;
  return kStages[stage - 1];
}

Rgb VariantColour(const StageTheme& theme, int variant) {
  if (variant <= 0) return theme.primary;
  // Red, orange, yellow, lime, green, teal, blue, violet, pink.
  static const float kHue[9] = {0.0f, 0.075f, 0.15f, 0.25f, 0.36f, 0.50f, 0.62f, 0.76f, 0.90f};
  static const float kSat[9] = {0.85f, 0.9f, 0.85f, 0.8f, 0.8f, 0.8f, 0.85f, 0.7f, 0.6f};
  return Hsv(kHue[(variant - 1) % 9], kSat[(variant - 1) % 9], 1.0f);
}

}  // namespace contentgen
