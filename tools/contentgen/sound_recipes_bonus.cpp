// Recipes of the sixteen bonus pick-ups: one bright two-layer "collect" colour, each with its own contour.
#include "contentgen/sound_recipes.h"
#include "contentgen/sound_voices.h"

namespace contentgen::recipes {

namespace {

// Square lead doubled an octave down by a triangle, the common voice of every pick-up.
Signal PickupRun(int rate, std::initializer_list<float> notes, float step) {
  // Ring and decay are scaled from the step, so a faster run keeps the same articulation. With a
  // step of 0.075 s each note rings for 0.135 s and overlaps the next by 0.06 s.
  Signal s = Notes(rate, Wave::Square, notes, step, step * 1.8f, step * 0.9f);
  Signal low;
  float at = 0.0f;
  for (float note : notes) {
    // Subtracting 12 semitones halves the frequency. The offset advances by the same step as
    // inside Notes, which keeps each low note under its lead note.
    MixInto(low, Blip(rate, Wave::Triangle, NoteHz(note - 12), NoteHz(note - 12), step * 1.8f, step), rate, at, 0.4f);
    at += step;
  }
  MixInto(s, low, rate, 0.0f, 1.0f);
  // Filtering after the mix lets one sweep darken both layers together.
  Filter(s, rate, FilterMode::LowPass, 6000.0f, 3500.0f, 0.1f);
  return s;
}

// A single gliding tone whose envelope grows with its length, unlike Blip with its separate decay
// argument: 0.5 s gives envelope values of 0.25 and 0.125 s. This keeps the end of the glide
// audible. A vibrato of zero cents leaves the glide plain.
Signal Glide(int rate, Wave wave, float fromHz, float toHz, float seconds, float vibratoHz, float cents) {
  ToneSpec spec;
  spec.wave = wave;
  spec.startHz = fromHz;
  spec.endHz = toHz;
  spec.vibratoHz = vibratoHz;
  spec.vibratoCents = cents;
  Signal s = Tone(rate, seconds, spec);
  ApplyEnvelope(s, rate, Envelope{0.005f, seconds * 0.5f, seconds * 0.25f});
  return s;
}

}  // namespace

Signal LifeBonus(int rate) {
  Signal s = PickupRun(rate, {76, 79, 88, 84, 86, 91}, 0.075f);
  Echo(s, rate, 0.11f, 0.3f, 2);
  return s;
}

// The sine runs exactly 12 semitones below the triangle at both ends, with equal length and
// vibrato, so the two stay an octave apart all the way down.
Signal SlowBonus(int rate) {
  Signal s = Glide(rate, Wave::Triangle, NoteHz(84), NoteHz(67), 0.5f, 4.0f, 40.0f);
  MixInto(s, Glide(rate, Wave::Sine, NoteHz(72), NoteHz(55), 0.5f, 4.0f, 40.0f), rate, 0.0f, 0.5f);
  return s;
}

Signal FastBonus(int rate) {
  Signal s = Glide(rate, Wave::Square, NoteHz(67), NoteHz(91), 0.22f, 0.0f, 0.0f);
  Filter(s, rate, FilterMode::LowPass, 3000.0f, 8000.0f, 0.2f);
  // The closing blip repeats the glide's final pitch and enters at 0.2 s, 0.02 s before the glide
  // ends, so no gap opens. It is added after the filter and keeps its full brightness.
  MixInto(s, Blip(rate, Wave::Triangle, NoteHz(91), NoteHz(91), 0.15f, 0.06f), rate, 0.2f, 0.6f);
  return s;
}

Signal ThreeBonus(int rate) { return PickupRun(rate, {79, 83, 86}, 0.08f); }

// Seven notes need a shorter step to stay brief: the last starts at 0.30 s and ends at 0.39 s,
// against 0.304 s for the three notes of ThreeBonus.
Signal SevenBonus(int rate) { return PickupRun(rate, {72, 74, 76, 77, 79, 81, 83}, 0.05f); }

Signal SmallBonus(int rate) {
  Signal s = Glide(rate, Wave::Square, NoteHz(79), NoteHz(60), 0.3f, 14.0f, 30.0f);
  Filter(s, rate, FilterMode::LowPass, 5000.0f, 900.0f, 0.5f);
  return s;
}

// The counterpart of SmallBonus: pitch and cutoff both rise here, while there both fall.
Signal BigBonus(int rate) {
  Signal s = Glide(rate, Wave::Saw, NoteHz(48), NoteHz(72), 0.4f, 10.0f, 40.0f);
  Filter(s, rate, FilterMode::LowPass, 500.0f, 5000.0f, 0.6f);
  return s;
}

Signal UsualBallBonus(int rate) { return PickupRun(rate, {76, 84}, 0.09f); }

Signal PlasmaBonus(int rate) {
  ToneSpec spec;
  spec.startHz = NoteHz(67);
  spec.endHz = NoteHz(84);
  spec.fmRatio = 2.01f;
  spec.fmIndexStart = 6.0f;
  spec.fmIndexEnd = 1.0f;
  spec.vibratoHz = 7.0f;
  spec.vibratoCents = 20.0f;
  Signal s = Tone(rate, 0.45f, spec);
  ApplyEnvelope(s, rate, Envelope{0.01f, 0.15f, 0.1f});
  Reverb(s, rate, 0.4f, 0.25f);
  return s;
}

// The noise is high-passed first and then low-passed together with the saw, which leaves it a band
// that brightens as the cutoff climbs.
Signal FireBallBonus(int rate) {
  Signal s = NoiseBurst(rate, FilterMode::HighPass, 2000.0f, 1000.0f, 0.4f, 0.15f, 21);
  MixInto(s, Glide(rate, Wave::Saw, NoteHz(60), NoteHz(79), 0.35f, 12.0f, 30.0f), rate, 0.0f, 0.6f);
  Filter(s, rate, FilterMode::LowPass, 3000.0f, 7000.0f, 0.3f);
  return s;
}

Signal BulletBonus(int rate) {
  Signal s = NoiseBurst(rate, FilterMode::BandPass, 3000.0f, 3000.0f, 0.03f, 0.006f, 22);
  // Each click lasts 0.03 s, so the second, at 0.07 s, is heard separately, and the run at 0.12 s
  // starts after it has ended at 0.10 s. The bursts use different seeds so that they are not the
  // same noise.
  MixInto(s, NoiseBurst(rate, FilterMode::BandPass, 2000.0f, 2000.0f, 0.03f, 0.006f, 23), rate, 0.07f, 1.0f);
  MixInto(s, PickupRun(rate, {79, 84}, 0.07f), rate, 0.12f, 1.0f);
  return s;
}

Signal MissileBonus(int rate) {
  Signal s = NoiseBurst(rate, FilterMode::BandPass, 500.0f, 4000.0f, 0.25f, 0.1f, 24);
  MixInto(s, PickupRun(rate, {76, 81}, 0.07f), rate, 0.12f, 1.0f);
  return s;
}

Signal SuperMissileBonus(int rate) {
  Signal s = NoiseBurst(rate, FilterMode::BandPass, 300.0f, 6000.0f, 0.35f, 0.15f, 25);
  MixInto(s, PickupRun(rate, {76, 81, 88}, 0.07f), rate, 0.15f, 1.0f);
  return s;
}

Signal MagnetBonus(int rate) {
  // Start and end pitch are equal, so the movement comes from the wide, fast vibrato and the
  // opening filter.
  Signal s = Glide(rate, Wave::Square, NoteHz(55), NoteHz(55), 0.45f, 16.0f, 120.0f);
  Filter(s, rate, FilterMode::LowPass, 800.0f, 2500.0f, 0.7f);
  MixInto(s, PickupRun(rate, {79, 86}, 0.08f), rate, 0.05f, 0.8f);
  return s;
}

Signal ShieldBonus(int rate) {
  Signal s = Chord(rate, Wave::Triangle, {72, 79, 84, 88}, 0.6f, 0.25f);
  MixInto(s, Bell(rate, NoteHz(96), 1.41f, 2.0f, 0.5f, 0.15f), rate, 0.0f, 0.3f);
  Reverb(s, rate, 0.5f, 0.3f);
  return s;
}

Signal WallBonus(int rate) {
  Signal s = Blip(rate, Wave::Sine, 150.0f, 70.0f, 0.25f, 0.08f);
  MixInto(s, NoiseBurst(rate, FilterMode::LowPass, 1500.0f, 300.0f, 0.08f, 0.02f, 26), rate, 0.0f, 0.5f);
  MixInto(s, PickupRun(rate, {67, 72, 79}, 0.07f), rate, 0.1f, 0.8f);
  return s;
}

}  // namespace contentgen::recipes
