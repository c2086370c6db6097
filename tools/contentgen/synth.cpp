// Sound synthesis building blocks: band-limited oscillators, noise, state-variable filters, echo and a small room.
#include "contentgen/synth.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {

// Builds effects as vectors of float samples: Tone and WhiteNoise create a signal, the shaping
// functions change it in place, and FinishEffect trims and levels it. Times are turned into sample
// counts with the rate passed in, so a signal must keep one rate through its whole chain. MixInto,
// Echo and Reverb can lengthen a signal, so an envelope applied after them spans the added tail
// too. Noise depends on its seed alone.
constexpr double kPi = 3.14159265358979323846;

// Smooths the jump of a saw or square at its wrap so high notes do not alias into hiss.
double PolyBlep(double phase, double step) {
  // Corrects just the step after the wrap and the step before it. With step 0.01 and phase 0.005,
  // t is 0.5 and the result -0.25. At phase 0 it is -1, which lifts the saw from -1 to 0, the
  // middle of its jump.
  if (phase < step) {
    double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Wrap(double phase) { return phase - std::floor(phase); }

double WaveSample(Wave wave, double phase, double step, double pulseWidth) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(2.0 * kPi * phase);
    case Wave::Triangle:
      return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::Saw:
      return 2.0 * phase - 1.0 - PolyBlep(phase, step);
    case Wave::Square: {
      double v = phase < pulseWidth ? 1.0 : -1.0;
      v += PolyBlep(phase, step);
      // The falling edge sits at pulseWidth, so the phase is shifted to bring that edge to 0: with
      // width 0.25, phase 0.26 becomes 0.01.
      v -= PolyBlep(Wrap(phase + 1.0 - pulseWidth), step);
      return v;
    }
  }
  return 0.0;
}

double GlideHz(const ToneSpec& spec, double t, double seconds) {
  double glide = spec.glideSeconds > 0.0f ? spec.glideSeconds : seconds;
  double u = std::min(1.0, t / std::max(glide, 1e-6));
  // Equal times give equal pitch ratios: from 200 to 800 Hz, u = 0.5 gives 400 Hz. startHz is a
  // divisor and must not be zero.
  return spec.startHz * std::pow(static_cast<double>(spec.endHz) / spec.startHz, u);
}

}  // namespace

SynthRandom::SynthRandom(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
  // A zero state would stay zero through the shifts and xors of next().
  if (state == 0) state = 1;
}

uint32_t SynthRandom::next() {
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return static_cast<uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
}

// Keeps 24 bits, which a float holds exactly, so the result stays below 1.
float SynthRandom::uniform() { return static_cast<float>(next() >> 8) / 16777216.0f; }
float SynthRandom::bipolar() { return uniform() * 2.0f - 1.0f; }

float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
float NoteHz(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f); }

Signal Tone(int rate, float seconds, const ToneSpec& spec) {
  size_t count = static_cast<size_t>(std::max(0.0f, seconds) * rate);
  Signal out(count);
  double phase = 0.0, modPhase = 0.0, vibPhase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    double hz = GlideHz(spec, t, seconds);
    if (spec.vibratoHz > 0.0f) {
      hz *= std::pow(2.0, spec.vibratoCents / 1200.0 * std::sin(2.0 * kPi * vibPhase));
      vibPhase = Wrap(vibPhase + spec.vibratoHz / rate);
    }
    double offset = 0.0;
    if (spec.fmRatio > 0.0f) {
      double u = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
      double index = spec.fmIndexStart + (spec.fmIndexEnd - spec.fmIndexStart) * u;
      // The index is in radians but phases count in cycles, hence the division by 2 pi.
      offset = index * std::sin(2.0 * kPi * modPhase) / (2.0 * kPi);
      modPhase = Wrap(modPhase + hz * spec.fmRatio / rate);
    }
    // Capped at half a cycle so the two correction zones in PolyBlep cannot overlap; the phase
    // itself still advances by the uncapped amount.
    double step = std::min(0.5, hz / rate);
    out[i] = static_cast<float>(WaveSample(spec.wave, Wrap(phase + offset), step, spec.pulseWidth));
    // Summing the advance per sample keeps the wave continuous while glide and vibrato change hz;
    // computing it as hz times t would make the phase jump.
    phase = Wrap(phase + hz / rate);
  }
  return out;
}

Signal WhiteNoise(int rate, float seconds, uint64_t seed) {
  SynthRandom random(seed);
  Signal out(static_cast<size_t>(std::max(0.0f, seconds) * rate));
  for (float& v : out) v = random.bipolar();
  return out;
}

void ApplyEnvelope(Signal& signal, int rate, const Envelope& envelope) {
  size_t fade = std::min(signal.size(), static_cast<size_t>(0.004 * rate));
  for (size_t i = 0; i < signal.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double gain = 1.0;
    // With an attack of 0 this branch is not entered, so nothing divides by zero.
    if (t < envelope.attack) {
      gain = t / envelope.attack;
    } else if (t > envelope.attack + envelope.hold) {
      gain = std::exp(-(t - envelope.attack - envelope.hold) / envelope.decaySeconds);
    }
    size_t left = signal.size() - i;
    // The last sample has left = 1 and gets gain 0. At 44100 Hz the fade covers 176 samples, and
    // its first one is scaled by 175/176.
    if (left <= fade) gain *= static_cast<double>(left - 1) / fade;
    signal[i] *= static_cast<float>(gain);
  }
}

void MixInto(Signal& target, const Signal& source, int rate, float startSeconds, float gain) {
  size_t start = static_cast<size_t>(std::max(0.0f, startSeconds) * rate);
  // A start beyond the end of target leaves a gap of silence.
  if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
  for (size_t i = 0; i < source.size(); ++i) target[start + i] += source[i] * gain;
}

void Filter(Signal& signal, int rate, FilterMode mode, float startHz, float endHz, float resonance) {
  // Damping runs from 2 at no resonance down to 0.06 at the 0.97 limit; at 0 the filter would ring
  // without dying away.
  double k = 2.0 - 2.0 * std::clamp(static_cast<double>(resonance), 0.0, 0.97);
  double ic1 = 0.0, ic2 = 0.0;
  size_t count = signal.size();
  for (size_t i = 0; i < count; ++i) {
    double u = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    double hz = startHz * std::pow(static_cast<double>(endHz) / startHz, u);
    // The tangent grows without bound towards half the rate, so the cutoff stops at 0.45 of it.
    double g = std::tan(kPi * std::min(hz, 0.45 * rate) / rate);
    double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    double v0 = signal[i];
    double v3 = v0 - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    double out = mode == FilterMode::LowPass ? v2 : mode == FilterMode::BandPass ? v1 : v0 - k * v1 - v2;
    signal[i] = static_cast<float>(out);
  }
}

void RingModulate(Signal& signal, int rate, float hz) {
  for (size_t i = 0; i < signal.size(); ++i) signal[i] *= static_cast<float>(std::sin(2.0 * kPi * hz * i / rate));
}

void Crush(Signal& signal, int levels) {
  // Eight levels give half = 4 and steps of 0.25. The minimum of 1 keeps the divisor above zero.
  float half = std::max(1, levels / 2);
  for (float& v : signal) v = std::round(v * half) / half;
}

void Echo(Signal& signal, int rate, float delaySeconds, float feedback, int repeats) {
  // Each repeat is mixed from this untouched copy; reading from signal would echo the earlier
  // repeats again.
  Signal dry = signal;
  float gain = 1.0f;
  for (int r = 1; r <= repeats; ++r) {
    gain *= feedback;
    MixInto(signal, dry, rate, delaySeconds * r, gain);
  }
}

void Reverb(Signal& signal, int rate, float decaySeconds, float wet) {
  static const double kCombs[] = {0.0297, 0.0371, 0.0411, 0.0437};
  static const double kAllPasses[] = {0.005, 0.0017};
  size_t tail = static_cast<size_t>(decaySeconds * rate);
  Signal dry = signal;
  // The added silence gives the delay lines time to ring out.
  dry.resize(signal.size() + tail, 0.0f);
  Signal sum(dry.size(), 0.0f);
  for (double seconds : kCombs) {
    size_t delay = static_cast<size_t>(seconds * rate);
    // Chosen so a loop falls by 60 dB over decaySeconds: for 1 second, the 0.0297 s comb keeps
    // about 0.81 per round. decaySeconds must be above zero.
    double feedback = std::pow(10.0, -3.0 * seconds / decaySeconds);
    Signal line(delay, 0.0f);
    double damped = 0.0;
    for (size_t i = 0; i < dry.size(); ++i) {
      // The slot is read before it is overwritten, so it still holds the value from delay samples
      // ago.
      float out = line[i % delay];
      damped = out * 0.6 + damped * 0.4;  // the walls swallow the highs first
      line[i % delay] = static_cast<float>(dry[i] + damped * feedback);
      sum[i] += out * 0.25f;
    }
  }
  for (double seconds : kAllPasses) {
    size_t delay = static_cast<size_t>(seconds * rate);
    Signal line(delay, 0.0f);
    for (size_t i = 0; i < sum.size(); ++i) {
      float buffered = line[i % delay];
      float in = sum[i];
      line[i % delay] = in + buffered * 0.5f;
      sum[i] = buffered - in * 0.5f;
    }
  }
  for (size_t i = 0; i < dry.size(); ++i) dry[i] += sum[i] * wet;
  signal.swap(dry);
}

float PeakLevel(const Signal& signal) {
  float peak = 0.0f;
  for (float v : signal) peak = std::max(peak, std::fabs(v));
  return peak;
}

float LoudestRms(const Signal& signal, int rate, float windowSeconds) {
  size_t window = std::max<size_t>(1, static_cast<size_t>(windowSeconds * rate));
  double sum = 0.0, best = 0.0;
  for (size_t i = 0; i < signal.size(); ++i) {
    sum += static_cast<double>(signal[i]) * signal[i];
    // Drops the sample that leaves the window, so the sum slides along without being recomputed.
    if (i >= window) sum -= static_cast<double>(signal[i - window]) * signal[i - window];
    best = std::max(best, sum);
  }
  // A signal shorter than the window is averaged over its own length, and an empty one gives 0.
  return static_cast<float>(std::sqrt(std::max(0.0, best) / std::min(window, std::max<size_t>(1, signal.size()))));
}

void FinishEffect(Signal& signal, int rate, float peakDb, float rmsDb) {
  Filter(signal, rate, FilterMode::HighPass, 25.0f, 25.0f, 0.0f);
  float peak = PeakLevel(signal);
  // Silence has no peak to scale by and is left at its length.
  if (peak <= 0.0f) return;
  // Cuts the end below a thousandth of the peak, which is 60 dB down. The peak sample itself stops
  // the loop before 0.
  size_t end = signal.size();
  while (end > 0 && std::fabs(signal[end - 1]) < peak * 0.001f) --end;
  signal.resize(std::max<size_t>(end, static_cast<size_t>(0.02 * rate)), 0.0f);
  size_t fadeIn = static_cast<size_t>(0.0015 * rate);
  size_t fadeOut = std::min(signal.size() / 2, static_cast<size_t>(0.012 * rate));
  for (size_t i = 0; i < fadeIn && i < signal.size(); ++i) signal[i] *= static_cast<float>(i) / fadeIn;
  for (size_t i = 0; i < fadeOut; ++i) signal[signal.size() - 1 - i] *= static_cast<float>(i) / fadeOut;
  // Measured again because the fades may have lowered the loudest sample.
  peak = PeakLevel(signal);
  float gain = DbToGain(peakDb) / peak;
  float rms = LoudestRms(signal, rate, 0.05f) * gain;
  // This can just lower the gain: an RMS of 0.5 against a limit of 0.25 halves it, and the peak
  // then ends below peakDb.
  if (rms > DbToGain(rmsDb)) gain *= DbToGain(rmsDb) / rms;
  for (float& v : signal) v *= gain;
}

}  // namespace contentgen
