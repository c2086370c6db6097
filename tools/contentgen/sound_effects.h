// The table of generated sound effects: file name, folder (common or a stage's theme), rate, layout and recipe.
#pragma once

#include <string>
#include <vector>

#include "contentgen/sound_wav.h"
#include "contentgen/synth.h"

namespace contentgen {

struct SoundEffect {
  const char* folder;  // "" for the common Sound folder, else "Mission1", "Mission2" or "Mission3"
  const char* name;    // lower-case file name
  int rate;
  WaveLayout layout;
  Signal (*recipe)(int rate);
};

const std::vector<SoundEffect>& SoundEffects();

// The finished, normalised samples of one effect.
Signal RenderSoundEffect(const SoundEffect& effect);

// Path of the effect below the game folder, e.g. "Sound/Mission2/explode.wav".
std::string SoundEffectPath(const SoundEffect& effect);

}  // namespace contentgen
