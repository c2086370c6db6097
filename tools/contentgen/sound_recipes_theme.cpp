// Recipes of the sounds that change with the stage: glass and crystal (1), machine hall (2), deep space (3).
#include "contentgen/sound_recipes.h"
#include "contentgen/sound_voices.h"

namespace contentgen::recipes {

// Builds three variants each of four stage-dependent sounds from the shared voices. Variants of
// one sound are stored under the same file name in different folders, as the table in SoundEffects
// lists them, so each must work alone in the same role. The functions are independent of each
// other and return raw mixes. The noise seeds differ from burst to burst, so no two share a noise
// sequence.
Signal BallRect1(int rate) {
  Signal s = Bell(rate, 1318.5f, 3.0f, 2.5f, 0.25f, 0.06f);
  MixInto(s, Blip(rate, Wave::Sine, 2637.0f, 2637.0f, 0.1f, 0.02f), rate, 0.0f, 0.3f);
  return s;
}

Signal BallRect2(int rate) {
  Signal s = Blip(rate, Wave::Square, 880.0f, 820.0f, 0.14f, 0.035f);
  // The 1230 Hz modulator turns 880 Hz into 350 and 2110 Hz, which are unrelated to the original
  // note and so sound metallic. The noise click is added afterwards and stays unmodulated.
  RingModulate(s, rate, 1230.0f);
  MixInto(s, NoiseBurst(rate, FilterMode::BandPass, 5000.0f, 5000.0f, 0.02f, 0.005f, 31), rate, 0.0f, 0.5f);
  Filter(s, rate, FilterMode::LowPass, 6000.0f, 3000.0f, 0.2f);
  return s;
}

Signal BallRect3(int rate) {
  Signal s = Blip(rate, Wave::Saw, 392.0f, 330.0f, 0.2f, 0.05f);
  Filter(s, rate, FilterMode::LowPass, 2400.0f, 500.0f, 0.6f);
  Reverb(s, rate, 0.6f, 0.35f);
  return s;
}

Signal BallWall1(int rate) { return Blip(rate, Wave::Triangle, 1046.5f, 1046.5f, 0.07f, 0.02f); }

Signal BallWall2(int rate) {
  Signal s = Bell(rate, 520.0f, 2.76f, 3.0f, 0.1f, 0.025f);
  MixInto(s, NoiseBurst(rate, FilterMode::HighPass, 6000.0f, 6000.0f, 0.015f, 0.004f, 32), rate, 0.0f, 0.4f);
  return s;
}

Signal BallWall3(int rate) {
  Signal s = Blip(rate, Wave::Sine, 220.0f, 150.0f, 0.12f, 0.04f);
  Reverb(s, rate, 0.7f, 0.4f);
  return s;
}

Signal BrickAppear1(int rate) {
  Signal s = Notes(rate, Wave::Sine, {96, 100, 103}, 0.03f, 0.12f, 0.04f);
  Reverb(s, rate, 0.3f, 0.25f);
  return s;
}

Signal BrickAppear2(int rate) {
  Signal s = NoiseBurst(rate, FilterMode::BandPass, 2500.0f, 2500.0f, 0.025f, 0.006f, 33);
  // The first click ends at 0.025 s, so this one, at 0.05 s, is heard as a second. The square blip
  // shares its offset and gives only the second click a pitch.
  MixInto(s, NoiseBurst(rate, FilterMode::BandPass, 1600.0f, 1600.0f, 0.025f, 0.006f, 34), rate, 0.05f, 1.0f);
  MixInto(s, Blip(rate, Wave::Square, 440.0f, 440.0f, 0.04f, 0.01f), rate, 0.05f, 0.3f);
  return s;
}

Signal BrickAppear3(int rate) {
  ToneSpec spec;
  spec.startHz = 300.0f;
  spec.endHz = 1200.0f;
  spec.fmRatio = 0.5f;
  spec.fmIndexStart = 2.0f;
  Signal s = Tone(rate, 0.25f, spec);
  // The 0.08 s attack hides the onset, so the sound fades in instead of striking.
  ApplyEnvelope(s, rate, Envelope{0.08f, 0.0f, 0.05f});
  Reverb(s, rate, 0.5f, 0.35f);
  return s;
}

Signal Explode1(int rate) {
  Signal s = NoiseBurst(rate, FilterMode::LowPass, 9000.0f, 1500.0f, 0.6f, 0.15f, 35);
  MixInto(s, Bell(rate, 1568.0f, 1.41f, 4.0f, 0.4f, 0.1f), rate, 0.0f, 0.3f);
  Reverb(s, rate, 0.5f, 0.2f);
  return s;
}

Signal Explode2(int rate) {
  Signal s = NoiseBurst(rate, FilterMode::LowPass, 5000.0f, 300.0f, 0.7f, 0.18f, 36);
  MixInto(s, Blip(rate, Wave::Square, 160.0f, 50.0f, 0.35f, 0.1f), rate, 0.0f, 0.5f);
  // Crushing depends on the signal level, so it has to follow the mix: changing a gain above also
  // changes how coarse the result sounds.
  Crush(s, 24);
  ApplyEnvelope(s, rate, Envelope{0.001f, 0.05f, 0.1f});  // the coarse steps would otherwise buzz on in the tail
  // Comes last to soften the hard edges that crushing has added.
  Filter(s, rate, FilterMode::LowPass, 7000.0f, 3000.0f, 0.0f);
  return s;
}

Signal Explode3(int rate) {
  Signal s = NoiseBurst(rate, FilterMode::LowPass, 2500.0f, 120.0f, 1.0f, 0.3f, 37);
  // The sine sinks from 90 to 30 Hz at full gain and carries the weight, as the noise closes down
  // to 120 Hz.
  MixInto(s, Blip(rate, Wave::Sine, 90.0f, 30.0f, 0.8f, 0.25f), rate, 0.0f, 1.0f);
  Reverb(s, rate, 1.4f, 0.4f);
  return s;
}

}  // namespace contentgen::recipes
