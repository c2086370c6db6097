// Short voices shared by the effect recipes: blips, note sequences, noise bursts, so the effects share one palette.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "contentgen/synth.h"

namespace contentgen {

// A tone with a pitch glide under an attack/decay envelope.
Signal Blip(int rate, Wave wave, float startHz, float endHz, float seconds, float decaySeconds);
// The same with an FM modulator, for bells and metal.
Signal Bell(int rate, float hz, float ratio, float index, float seconds, float decaySeconds);
// Notes (MIDI numbers) one after another, each lasting step seconds and ringing for ring seconds.
Signal Notes(int rate, Wave wave, std::initializer_list<float> notes, float step, float ring, float decaySeconds);
// Several notes at once, for the chords that close the jingles.
Signal Chord(int rate, Wave wave, std::initializer_list<float> notes, float seconds, float decaySeconds);
// Filtered noise whose cutoff sweeps from startHz to endHz.
Signal NoiseBurst(int rate, FilterMode mode, float startHz, float endHz, float seconds, float decaySeconds,
                  uint64_t seed);

}  // namespace contentgen
