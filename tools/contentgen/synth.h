// Sound synthesis building blocks for the generated effects and instruments: oscillators, noise, filters, reverb.
#pragma once

#include <cstdint>
#include <vector>

namespace contentgen {

using Signal = std::vector<float>;

// A small seeded generator of our own, so every build renders the same bytes.
class SynthRandom {
 public:
  explicit SynthRandom(uint64_t seed);
  uint32_t next();
  float uniform();  // 0 .. 1
  float bipolar();  // -1 .. 1

 private:
  uint64_t state;
};

enum class Wave { Sine, Triangle, Saw, Square };

// One oscillator voice. The pitch glides exponentially from startHz to endHz over glideSeconds and then holds;
// an optional sine modulator (frequency = pitch × fmRatio) gives FM timbres whose index fades over the note.
struct ToneSpec {
  Wave wave = Wave::Sine;
  float startHz = 440.0f;
  float endHz = 440.0f;
  float glideSeconds = 0.0f;  // 0: the whole tone
  float pulseWidth = 0.5f;    // square only
  float vibratoHz = 0.0f;
  float vibratoCents = 0.0f;
  float fmRatio = 0.0f;  // 0: no modulator
  float fmIndexStart = 0.0f;
  float fmIndexEnd = 0.0f;
};

// Amplitude shape: a linear attack, a hold, then an exponential decay (time constant decaySeconds), and
// always a short fade to zero at the very end so no tone stops on a click.
struct Envelope {
  float attack = 0.002f;
  float hold = 0.0f;
  float decaySeconds = 1.0e6f;
};

Signal Tone(int rate, float seconds, const ToneSpec& spec);
Signal WhiteNoise(int rate, float seconds, uint64_t seed);

void ApplyEnvelope(Signal& signal, int rate, const Envelope& envelope);
// Mixes source into target at the given start time, growing target as needed.
void MixInto(Signal& target, const Signal& source, int rate, float startSeconds, float gain);

enum class FilterMode { LowPass, HighPass, BandPass };
// A state-variable filter whose cutoff moves exponentially from startHz to endHz over the whole signal.
void Filter(Signal& signal, int rate, FilterMode mode, float startHz, float endHz, float resonance);

// Multiplies by a sine carrier: bell-like, metallic sidebands.
void RingModulate(Signal& signal, int rate, float hz);
// Reduces the resolution to the given number of levels, for the stage with a rougher, chip-like colour.
void Crush(Signal& signal, int levels);
// Repeats of the whole signal, each delaySeconds later and feedback times quieter.
void Echo(Signal& signal, int rate, float delaySeconds, float feedback, int repeats);
// A small room (four combs and two all-passes); the tail lengthens the signal.
void Reverb(Signal& signal, int rate, float decaySeconds, float wet);

// Peak of the absolute sample values.
float PeakLevel(const Signal& signal);
// Loudest RMS over windows of windowSeconds, the measure used to even out loudness between effects.
float LoudestRms(const Signal& signal, int rate, float windowSeconds);

// Final touch of every effect: removes DC, trims the silent tail, fades both ends, then scales so the peak sits at
// peakDb but the loudest 50 ms never exceed rmsDb.
void FinishEffect(Signal& signal, int rate, float peakDb, float rmsDb);

float DbToGain(float db);
float NoteHz(float midiNote);

}  // namespace contentgen
