// Recipes of the menu, game-flow and play effects: one arcade palette of square/triangle blips, FM bells and noise.
#include <cmath>

#include "contentgen/sound_recipes.h"
#include "contentgen/sound_voices.h"

namespace contentgen::recipes {

// Each function here builds one effect from scratch out of short tones, bells, chords and noise.
// Layers are placed with MixInto at offsets in seconds, and many recipes then shape the sum with a
// filter, echo or reverb. The functions share no state and do not call each other, so changing one
// leaves the rest alone. Order matters within a recipe: a filter or reverb acts on what is already
// mixed, and layers added later stay dry. Gains set the balance between layers, as
// RenderSoundEffect adjusts the final level.
Signal Change(int rate) { return Blip(rate, Wave::Triangle, 1320.0f, 1560.0f, 0.05f, 0.02f); }

Signal Choose(int rate) {
  // The notes lie seven semitones apart, a fifth. Each rings for 0.09 s but the step is 0.055 s,
  // so they overlap and sound like one gesture.
  Signal s = Notes(rate, Wave::Square, {84, 91}, 0.055f, 0.09f, 0.05f);
  Filter(s, rate, FilterMode::LowPass, 6000.0f, 3000.0f, 0.1f);
  return s;
}

Signal Welcome(int rate) {
  Signal s = Notes(rate, Wave::Saw, {72, 76, 79, 84, 88}, 0.09f, 0.5f, 0.2f);
  // The five notes start 0.09 s apart, the last at 0.36 s, so the chord at 0.45 s falls where a
  // sixth note would. If the step changes, this offset must follow.
  MixInto(s, Chord(rate, Wave::Triangle, {72, 79, 84, 88}, 0.9f, 0.3f), rate, 0.45f, 1.0f);
  Filter(s, rate, FilterMode::LowPass, 2500.0f, 6000.0f, 0.2f);
  Reverb(s, rate, 0.8f, 0.25f);
  return s;
}

Signal Sorry(int rate) {
  ToneSpec spec;
  spec.wave = Wave::Square;
  spec.pulseWidth = 0.25f;
  spec.startHz = spec.endHz = NoteHz(64);
  Signal first = Tone(rate, 0.14f, spec);
  ApplyEnvelope(first, rate, Envelope{0.003f, 0.08f, 0.05f});
  // The spec is reused, so the second tone keeps the square wave and narrow pulse. Both
  // frequencies have to be set again, because the first tone left them equal and this one sags by
  // two semitones.
  spec.startHz = NoteHz(60);
  spec.endHz = NoteHz(58);
  Signal second = Tone(rate, 0.26f, spec);
  ApplyEnvelope(second, rate, Envelope{0.003f, 0.12f, 0.08f});
  Signal s;
  MixInto(s, first, rate, 0.0f, 0.6f);
  // The first tone lasts 0.14 s, so starting at 0.15 s leaves a short gap that separates the two.
  MixInto(s, second, rate, 0.15f, 0.6f);
  Filter(s, rate, FilterMode::LowPass, 2200.0f, 1200.0f, 0.2f);
  return s;
}

Signal Pause(int rate) {
  Signal s = Bell(rate, NoteHz(79), 2.0f, 1.5f, 0.35f, 0.12f);
  // The second bell is a fifth lower and enters while the first, 0.35 s long, is still ringing.
  MixInto(s, Bell(rate, NoteHz(72), 2.0f, 1.5f, 0.4f, 0.15f), rate, 0.1f, 1.0f);
  Reverb(s, rate, 0.5f, 0.2f);
  return s;
}

Signal GameOver(int rate) {
  Signal s = Notes(rate, Wave::Saw, {69, 65, 62, 57}, 0.28f, 0.45f, 0.25f);
  // The last note starts at 0.84 s and rings until 1.29 s, so the chord at 1.1 s comes in beneath
  // it. The chord contains that same note, 57, and its octave below, 45.
  MixInto(s, Chord(rate, Wave::Saw, {45, 52, 57}, 1.0f, 0.45f), rate, 1.1f, 1.2f);
  Filter(s, rate, FilterMode::LowPass, 3000.0f, 500.0f, 0.35f);
  Reverb(s, rate, 1.2f, 0.3f);
  return s;
}

Signal GameComplete(int rate) {
  Signal s = Notes(rate, Wave::Square, {72, 76, 79, 84, 79, 84}, 0.12f, 0.2f, 0.1f);
  // The same melody 12 semitones lower. Its step must equal that of the square line, or the two
  // drift apart.
  MixInto(s, Notes(rate, Wave::Triangle, {60, 64, 67, 72, 67, 72}, 0.12f, 0.22f, 0.12f), rate, 0.0f, 1.0f);
  // The last melody note starts at 0.60 s and rings until 0.80 s, so both chords, at 0.75 s, catch
  // its tail. The two must keep one offset to land as a single hit.
  MixInto(s, Chord(rate, Wave::Saw, {72, 76, 79, 84, 88}, 1.4f, 0.5f), rate, 0.75f, 1.0f);
  MixInto(s, Chord(rate, Wave::Triangle, {48, 60}, 1.4f, 0.6f), rate, 0.75f, 1.0f);
  Filter(s, rate, FilterMode::LowPass, 4500.0f, 2500.0f, 0.15f);
  Reverb(s, rate, 1.0f, 0.25f);
  return s;
}

Signal LevelComplete(int rate) {
  Signal s = Notes(rate, Wave::Square, {67, 72, 76, 79, 84}, 0.07f, 0.12f, 0.06f);
  // With five notes 0.07 s apart, 0.35 s is the next beat after the last note at 0.28 s.
  MixInto(s, Chord(rate, Wave::Saw, {72, 76, 79, 84}, 0.7f, 0.25f), rate, 0.35f, 1.0f);
  Filter(s, rate, FilterMode::LowPass, 5000.0f, 2500.0f, 0.1f);
  Reverb(s, rate, 0.7f, 0.2f);
  return s;
}

Signal RobotAppear(int rate) {
  ToneSpec spec;
  spec.startHz = 220.0f;
  spec.endHz = 1760.0f;
  spec.fmRatio = 1.41f;
  spec.fmIndexStart = 4.0f;
  spec.fmIndexEnd = 1.0f;
  spec.vibratoHz = 18.0f;
  spec.vibratoCents = 60.0f;
  Signal s = Tone(rate, 0.7f, spec);
  // The 0.25 s attack makes the sound swell in, where Blip starts almost at once. Meanwhile the
  // pitch climbs three octaves, from 220 to 1760 Hz.
  ApplyEnvelope(s, rate, Envelope{0.25f, 0.15f, 0.12f});
  Reverb(s, rate, 0.5f, 0.3f);
  return s;
}

Signal BallAppear(int rate) {
  Signal s = Blip(rate, Wave::Sine, 330.0f, 990.0f, 0.2f, 0.1f);
  // Both ends are double those of the sine, so this layer stays an octave above it during the
  // glide.
  MixInto(s, Blip(rate, Wave::Triangle, 660.0f, 1980.0f, 0.2f, 0.08f), rate, 0.0f, 0.3f);
  Echo(s, rate, 0.07f, 0.4f, 2);
  return s;
}

Signal BallAlwaysBrick(int rate) {
  // The modulator ratio is not a whole number, so the overtones are inharmonic and the hit sounds
  // like metal, not like a clear note.
  Signal s = Bell(rate, 620.0f, 3.51f, 5.0f, 0.22f, 0.05f);
  MixInto(s, NoiseBurst(rate, FilterMode::BandPass, 4000.0f, 3000.0f, 0.03f, 0.008f, 11), rate, 0.0f, 0.5f);
  return s;
}

Signal BallRobot(int rate) {
  Signal s = Blip(rate, Wave::Square, 440.0f, 300.0f, 0.16f, 0.05f);
  // Ring modulation replaces each partial by its sum and difference with 170 Hz: 440 Hz becomes
  // 270 and 610 Hz. The filter comes afterwards so that it also tames these new partials.
  RingModulate(s, rate, 170.0f);
  Filter(s, rate, FilterMode::LowPass, 4000.0f, 1500.0f, 0.3f);
  return s;
}

Signal BallDevice(int rate) {
  // All three layers start together but last 0.12, 0.06 and 0.02 s, so the noise and triangle only
  // colour the attack and the sine remains as the body.
  Signal s = Blip(rate, Wave::Sine, 700.0f, 520.0f, 0.12f, 0.04f);
  MixInto(s, Blip(rate, Wave::Triangle, 1040.0f, 1040.0f, 0.06f, 0.015f), rate, 0.0f, 0.4f);
  MixInto(s, NoiseBurst(rate, FilterMode::LowPass, 3000.0f, 800.0f, 0.02f, 0.005f, 12), rate, 0.0f, 0.4f);
  return s;
}

Signal BallDeviceBottom(int rate) {
  Signal s = Blip(rate, Wave::Sine, 260.0f, 160.0f, 0.14f, 0.05f);
  MixInto(s, NoiseBurst(rate, FilterMode::LowPass, 1200.0f, 400.0f, 0.03f, 0.01f, 13), rate, 0.0f, 0.5f);
  return s;
}

Signal BallDeviceMagnet(int rate) {
  ToneSpec spec;
  spec.wave = Wave::Square;
  spec.startHz = 180.0f;
  spec.endHz = 90.0f;
  spec.vibratoHz = 30.0f;
  spec.vibratoCents = 150.0f;
  Signal s = Tone(rate, 0.28f, spec);
  ApplyEnvelope(s, rate, Envelope{0.005f, 0.05f, 0.08f});
  Filter(s, rate, FilterMode::LowPass, 3500.0f, 600.0f, 0.6f);
  // Added after the low-pass, so the sweep down to 600 Hz does not dull this clear contact tone.
  MixInto(s, Blip(rate, Wave::Sine, 520.0f, 520.0f, 0.08f, 0.03f), rate, 0.0f, 0.5f);
  return s;
}

Signal RobotExplode(int rate) {
  Signal s = NoiseBurst(rate, FilterMode::LowPass, 5000.0f, 200.0f, 0.9f, 0.25f, 14);
  Signal drop = Blip(rate, Wave::Square, 300.0f, 40.0f, 0.5f, 0.15f);
  // The drop is filtered by itself before mixing, which leaves the sweep of the noise untouched.
  // The reverb then covers both.
  Filter(drop, rate, FilterMode::LowPass, 2000.0f, 300.0f, 0.2f);
  MixInto(s, drop, rate, 0.0f, 0.6f);
  Reverb(s, rate, 0.6f, 0.2f);
  return s;
}

Signal DeviceExplode(int rate) {
  Signal s = NoiseBurst(rate, FilterMode::LowPass, 6000.0f, 120.0f, 1.4f, 0.4f, 15);
  Signal boom = Blip(rate, Wave::Sine, 120.0f, 35.0f, 0.8f, 0.3f);
  MixInto(s, boom, rate, 0.0f, 0.9f);
  // A second burst 0.25 s in, while the first is still decaying, sounds like a follow-up blast.
  // Its own seed keeps it from repeating the first noise.
  MixInto(s, NoiseBurst(rate, FilterMode::BandPass, 2500.0f, 700.0f, 0.5f, 0.1f, 16), rate, 0.25f, 0.6f);
  Reverb(s, rate, 1.0f, 0.25f);
  return s;
}

Signal Bullet(int rate) {
  Signal s = Blip(rate, Wave::Square, 1800.0f, 380.0f, 0.09f, 0.035f);
  Filter(s, rate, FilterMode::LowPass, 7000.0f, 2000.0f, 0.2f);
  return s;
}

Signal Missile(int rate) {
  Signal s = NoiseBurst(rate, FilterMode::BandPass, 400.0f, 3500.0f, 0.5f, 0.2f, 17);
  MixInto(s, Blip(rate, Wave::Saw, 150.0f, 450.0f, 0.35f, 0.12f), rate, 0.0f, 0.3f);
  return s;
}

Signal SuperMissile(int rate) {
  Signal s = NoiseBurst(rate, FilterMode::BandPass, 300.0f, 5000.0f, 0.7f, 0.3f, 18);
  ToneSpec spec;
  spec.wave = Wave::Saw;
  spec.startHz = 110.0f;
  spec.endHz = 880.0f;
  // A ratio of 0.5 puts the modulator an octave below the carrier, which adds weight under the
  // climbing tone.
  spec.fmRatio = 0.5f;
  spec.fmIndexStart = 3.0f;
  Signal tone = Tone(rate, 0.6f, spec);
  ApplyEnvelope(tone, rate, Envelope{0.01f, 0.1f, 0.18f});
  Filter(tone, rate, FilterMode::LowPass, 1500.0f, 5000.0f, 0.4f);
  MixInto(s, tone, rate, 0.0f, 0.4f);
  return s;
}

Signal EnemyBullet(int rate) { return Blip(rate, Wave::Triangle, 900.0f, 200.0f, 0.16f, 0.06f); }

Signal EnemyBomb(int rate) {
  ToneSpec spec;
  spec.startHz = 1500.0f;
  spec.endHz = 380.0f;
  spec.vibratoHz = 9.0f;
  spec.vibratoCents = 25.0f;
  Signal s = Tone(rate, 0.6f, spec);
  ApplyEnvelope(s, rate, Envelope{0.02f, 0.35f, 0.1f});
  return s;
}

Signal BulletShield(int rate) {
  Signal s = Bell(rate, 1760.0f, 1.41f, 3.0f, 0.3f, 0.08f);
  MixInto(s, Bell(rate, 2637.0f, 1.0f, 1.0f, 0.3f, 0.1f), rate, 0.02f, 0.5f);
  // Applied after both bells are mixed, so they share one shimmer: the 1760 Hz partial splits into
  // 1700 and 1820 Hz.
  RingModulate(s, rate, 60.0f);
  return s;
}

}  // namespace contentgen::recipes
