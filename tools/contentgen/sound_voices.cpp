// Short voices shared by the effect recipes: every effect is a mix of a few of these.
#include "contentgen/sound_voices.h"

#include <cmath>

namespace contentgen {

// Turns a few musical parameters into ready signals for the recipes. The single voices follow one
// pattern: make a tone or noise, then shape its loudness with an envelope. Notes and Chord mix
// several such tones into one signal, one after another or all at once. Nothing is kept between
// calls.
Signal Blip(int rate, Wave wave, float startHz, float endHz, float seconds, float decaySeconds) {
  ToneSpec spec;
  spec.wave = wave;
  spec.startHz = startHz;
  spec.endHz = endHz;
  Signal s = Tone(rate, seconds, spec);
  ApplyEnvelope(s, rate, Envelope{0.002f, 0.0f, decaySeconds});
  return s;
}

Signal Bell(int rate, float hz, float ratio, float index, float seconds, float decaySeconds) {
  ToneSpec spec;
  spec.startHz = spec.endHz = hz;
  spec.fmRatio = ratio;
  spec.fmIndexStart = index;
  spec.fmIndexEnd = index * 0.15f;  // the bright strike mellows as it rings
  Signal s = Tone(rate, seconds, spec);
  ApplyEnvelope(s, rate, Envelope{0.001f, 0.0f, decaySeconds});
  return s;
}

// The result lasts until the final note has rung out: three notes with step 0.03 and ring 0.12 end
// at 0.18 s. An empty list gives an empty signal.
Signal Notes(int rate, Wave wave, std::initializer_list<float> notes, float step, float ring, float decaySeconds) {
  Signal out;
  float at = 0.0f;
  for (float note : notes) {
    float hz = NoteHz(note);
    MixInto(out, Blip(rate, wave, hz, hz, ring, decaySeconds), rate, at, 0.5f);
    at += step;
  }
  return out;
}

Signal Chord(int rate, Wave wave, std::initializer_list<float> notes, float seconds, float decaySeconds) {
  Signal out;
  float spread = 0.0f;
  for (float note : notes) {
    ToneSpec spec;
    spec.wave = wave;
    // The first note is exact and each later one is 0.13% sharper than the one before, so a fourth
    // note is 0.39% sharp.
    spec.startHz = spec.endHz = NoteHz(note) * (1.0f + spread);
    spec.vibratoHz = 5.5f;
    spec.vibratoCents = 12.0f;
    Signal s = Tone(rate, seconds, spec);
    ApplyEnvelope(s, rate, Envelope{0.01f, 0.05f, decaySeconds});
    MixInto(out, s, rate, 0.0f, 0.35f);
    spread += 0.0013f;  // a hair of detune between the voices keeps the chord alive
  }
  return out;
}

Signal NoiseBurst(int rate, FilterMode mode, float startHz, float endHz, float seconds, float decaySeconds,
                  uint64_t seed) {
  Signal s = WhiteNoise(rate, seconds, seed);
  // The filter runs before the envelope, so the fade also covers whatever the filter adds.
  Filter(s, rate, mode, startHz, endHz, 0.3f);
  ApplyEnvelope(s, rate, Envelope{0.001f, 0.0f, decaySeconds});
  return s;
}

}  // namespace contentgen
